// The keys from the console's input buffer (run under Wine): a change of
// the buffer's size among them ends the wait for a repaint, and the keys
// after it still come, in order.
#include "windows/console_keys.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace glimvora::windows {
namespace {

INPUT_RECORD resized(SHORT width, SHORT height) {
  INPUT_RECORD r{};
  r.EventType = WINDOW_BUFFER_SIZE_EVENT;
  r.Event.WindowBufferSizeEvent.dwSize = COORD{width, height};
  return r;
}

INPUT_RECORD key(bool down, char character, WORD virtual_key, WORD scan_code) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  r.Event.KeyEvent.wVirtualScanCode = scan_code;
  r.Event.KeyEvent.uChar.AsciiChar = character;
  return r;
}

TEST(ConsoleKeys, AResizeEndsTheWaitForARepaintAndTheKeysComeAfterIt) {
  // The console the tests run in, or else one of the test's own.
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) {
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    FreeConsole();
    if (!AllocConsole()) GTEST_SKIP() << "no console can be made here (AllocConsole failed)";
    input = GetStdHandle(STD_INPUT_HANDLE);
  }
  if (!GetConsoleMode(input, &mode)) GTEST_SKIP() << "no console input here (error " << GetLastError() << ")";
  FlushConsoleInputBuffer(input);
  const INPUT_RECORD records[] = {key(true, 'a', 'A', 0x1E), key(false, 'a', 'A', 0x1E), resized(100, 40),
                                  key(true, '\r', VK_RETURN, 0x1C)};
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(input, records, 4, &written)) << GetLastError();
  ASSERT_EQ(written, 4u);

  ConsoleKeys keys(input);
  EXPECT_FALSE(keys.take_repaint());
  EXPECT_EQ(keys.read_key(), 'a');
  EXPECT_EQ(keys.read_key(), console::KeySource::repaint_due);
  EXPECT_TRUE(keys.take_repaint());
  EXPECT_FALSE(keys.take_repaint());
  EXPECT_EQ(keys.read_key(), 13);
  CloseHandle(input);
}

}  // namespace
}  // namespace glimvora::windows
