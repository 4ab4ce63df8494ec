#include "windows/windows_console.hpp"

#include "windows/cell_glyphs.hpp"

namespace glimvora::windows {

namespace {

HANDLE open_console(const wchar_t* name) {
  const HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

StartLayout read_start(HANDLE output) {
  ConsoleReport report;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (output != nullptr && GetConsoleScreenBufferInfo(output, &info)) {
    report.buffer_width = info.dwSize.X;
    report.buffer_height = info.dwSize.Y;
    report.window_top = info.srWindow.Top;
    report.cursor_column = info.dwCursorPosition.X;
    report.cursor_row = info.dwCursorPosition.Y;
    WORD attribute = 0x07;
    DWORD read = 0;
    if (ReadConsoleOutputAttribute(output, &attribute, 1, info.dwCursorPosition, &read) && read == 1)
      report.attribute_under_cursor = attribute;
  }
  return start_layout(report);
}

// What the console's output code page shows for each byte on its own.
CellGlyphs glyphs_for_output_code_page() {
  const UINT code_page = GetConsoleOutputCP();
  CodePageCharacters shown;
  CPINFO info;
  shown.single_byte = GetCPInfo(code_page, &info) && info.MaxCharSize == 1;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t character = 0;
    if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) == 1)
      shown.of_byte[b] = static_cast<char16_t>(character);
  }
  return cell_glyphs(shown);
}

// Ctrl-C and Ctrl-Break end the process at once, as the system's own
// handler does, with its status for them; nothing more is written or
// deleted. (Wine's own handler ends it with status 0.)
BOOL WINAPI end_at_once(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

}  // namespace

WindowsConsole::WindowsConsole()
    : output_(open_console(L"CONOUT$")),
      input_(open_console(L"CONIN$")),
      layout_(read_start(output_)),
      display_(output_, glyphs_for_output_code_page(), layout_.origin_row),
      keys_(input_) {
  // Even where the parent chose to ignore Ctrl-C for us.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(end_at_once, TRUE);
  if (input_ != nullptr && GetConsoleMode(input_, &input_mode_)) {
    have_input_mode_ = true;
    // Keys one by one without echo, resizes as events, Ctrl-C the system's.
    const DWORD line_and_echo = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT;
    key_mode_ = (input_mode_ | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT) & ~line_and_echo;
    SetConsoleMode(input_, key_mode_);
  }
}

WindowsConsole::~WindowsConsole() {
  restore();
  if (output_ != nullptr) CloseHandle(output_);
  if (input_ != nullptr) CloseHandle(input_);
}

void WindowsConsole::begin_line_input() {
  if (have_input_mode_) {
    SetConsoleMode(input_, input_mode_ | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  }
}

void WindowsConsole::end_line_input() {
  if (have_input_mode_) SetConsoleMode(input_, key_mode_);
}

void WindowsConsole::restore() {
  if (have_input_mode_) SetConsoleMode(input_, input_mode_);
}

}  // namespace glimvora::windows
