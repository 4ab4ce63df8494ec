// Feeding allocates nothing: the interpreter's state and the screen are set
// up once, and every byte is handled in them. Nor does a whole run of the
// viewer once the console is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "front/input_source.hpp"
#include "front/viewer.hpp"
#include "support/screen.hpp"

namespace {
// Counts from program start, including what gtest and the test setup allocate, so each test reads
// it before and after the measured part and compares only the difference.
std::atomic<long> allocations{0};
}

// This file replaces the global allocator; g++ cannot see that the delete
// below pairs with the new beside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// The default array and nothrow forms of new end up here too, so they are counted. A request for 0
// bytes asks malloc for 1, because malloc(0) may return null and that would be thrown as
// bad_alloc.
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so it must go back through free. Releases
// are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace glimvora::ansi {
namespace {

std::string mixed_stream(std::size_t at_least) {
  // The last piece gives its length, 4, because it begins with a NUL that would otherwise end the
  // string at once. The reset sequence is split before its "c", which the compiler would otherwise
  // read as a third hex digit of \x1b.
  const std::string pieces[] = {
      "\x1b[0;1;33;44mBright yellow on blue\x1b[0m plain text\r\n",
      "\x1b[12;40H\x1b[s\x1b[5C\x1b[2A*\x1b[u\x1b[K",
      std::string(81, '\xdb') + "\t\b\a\n",
      "\x1b[7;5;31;42m\xb0\xb1\xb2\x1b[m\x1b[?25h\x1b[65535A\x1b[40000H",
      "\x1b[" + std::string(300, '9') + "m",
      "\x1b[25;80HZZ\x0c\x1b"
      "c\x1b[2J",
      std::string("\0\x01\x1a\xff", 4),
  };
  std::string s;
  // The size is checked once per round of pieces, so the stream ends on a whole piece and may run
  // past at_least by less than one round.
  while (s.size() < at_least)
    for (const std::string& p : pieces) s += p;
  return s;
}

// Counts what it is told and keeps nothing.
struct CountingDisplay final : console::Display {
  bool update(console::Console&, bool) override {
    ++updates;
    return true;
  }
  bool scrolling(console::Console&) override {
    ++scrolls;
    return true;
  }
  bool beep(console::Console&) override {
    ++beeps;
    return true;
  }
  long updates = 0, scrolls = 0, beeps = 0;
};

TEST(Allocation, FeedingAFewMegabytesAllocatesNothing) {
  const std::string stream = mixed_stream(4 << 20);
  CountingDisplay display;
  testing::ScriptedKeys keys;
  console::Console console({}, display, keys);
  Interpreter ansi(console);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  const long before = allocations.load();
  // The first half goes in byte by byte and the second in blocks of 128, so both entry points are
  // measured. The last block is cut to what remains.
  for (std::size_t i = 0; i < stream.size() / 2; ++i) ansi.feed_char(bytes[i]);
  for (std::size_t i = stream.size() / 2; i < stream.size(); i += 128) {
    ansi.feed(bytes + i, std::min<std::size_t>(128, stream.size() - i));
    console.present(false);
  }
  const long during = allocations.load() - before;
  EXPECT_EQ(during, 0);
  // Without these two checks, a stream that had no effect would also pass with zero allocations.
  EXPECT_GT(display.scrolls, 1000) << "the stream scrolled";
  EXPECT_GT(display.beeps, 1000);
}

// A file of a few megabytes in memory, shown and then deleted, with one
// error line at the end: the deletion is refused.
class MemoryEnvironment final : public front::Environment {
 public:
  explicit MemoryEnvironment(const std::string& bytes)
      : input_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  int open_input(const char*) override { return 0; }
  int input_identity(front::FileIdentity& identity) override {
    identity = {front::FileKind::Regular, 1, 2};
    return 0;
  }
  bool input_is_keyboard() override { return false; }
  bool input_ready() override { return input_.input_ready(); }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    return input_.read_input(buffer, capacity);
  }
  int close_input() override { return 0; }
  // Gives the same identity as the open input, so the name still appears to stand for the file
  // that was read.
  int identify_opened_name(front::FileIdentity& identity) override { return input_identity(identity); }
  int delete_opened_name() override { return EACCES; }
  bool text_is_utf8() override { return true; }
  // The view points at a literal, so the text costs no allocation and stays valid after the call.
  std::string_view error_text(int) override { return "Permission denied"; }

 private:
  front::MemoryInput input_;
};

struct NoTerminal final : front::TerminalControl {
  void begin_line_input() override {}
  void end_line_input() override {}
  void restore() override {}
};

struct CountingErrors final : front::ErrorLine {
  // Only the length is added up; keeping the pieces would allocate inside the measured run.
  void write(std::string_view piece) override { bytes += piece.size(); }
  void end() override { ++lines; }
  std::size_t bytes = 0;
  int lines = 0;
};

TEST(Allocation, AWholeRunOfTheViewerAllocatesNothing) {
  std::string stream = mixed_stream(4 << 20);
  stream.erase(std::remove(stream.begin(), stream.end(), '\x1a'), stream.end());
  CountingDisplay display;
  testing::ScriptedKeys keys{'a', 0, 72, 13};
  console::Console console({}, display, keys);
  MemoryEnvironment environment(stream);
  NoTerminal terminal;
  CountingErrors errors;
  front::Viewer viewer(console, environment, terminal, errors);
  // At 300 characters the name is too long for a std::string's internal buffer, so copying it into
  // one during the run would show up in the count.
  const std::string name(300, 'n');
  const char* arguments[] = {"/T", name.c_str()};
  const long before = allocations.load();
  // This check lies inside the measured part. If it fails, gtest builds a message, which
  // allocates, so the next check fails as well.
  EXPECT_EQ(viewer.run(arguments), 1);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(keys.reads, 4) << "the whole file was read and the wait ended on Enter";
  EXPECT_EQ(errors.lines, 1);
  // More bytes than the 300 of the name alone, so the error line has to hold other text too.
  EXPECT_GT(errors.bytes, name.size());
}

}  // namespace
}  // namespace glimvora::ansi
