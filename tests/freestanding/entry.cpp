// An entry that reaches the whole shared core: the run sequence with its
// screens, the read loop, the error lines and the deletion, the interpreter
// and the console model. The link must then resolve every function the core
// calls; nothing that matters can be dropped as unreached. Never run: the
// seams below only have to be linkable.
#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "front/environment.hpp"
#include "front/error_line.hpp"
#include "front/terminal_control.hpp"
#include "front/viewer.hpp"

namespace {

using namespace glimvora;

// A file of a few bytes, read to its byte 26, that deletes as asked.
class Environment final : public front::Environment {
 public:
  int open_input(const char*) override { return 0; }
  int input_identity(front::FileIdentity& identity) override {
    identity = {front::FileKind::Regular, 1, 2};
    return 0;
  }
  bool input_is_keyboard() override { return false; }
  bool input_ready() override { return false; }
  long read_input(std::uint8_t* buffer, std::size_t capacity) override {
    return front::MemoryInput(art, sizeof art - 1).read_input(buffer, capacity);
  }
  int close_input() override { return 0; }
  int identify_opened_name(front::FileIdentity& identity) override { return input_identity(identity); }
  int delete_opened_name() override { return 0; }
  bool text_is_utf8() override { return true; }
  std::string_view error_text(int) override { return "error"; }

 private:
  static constexpr std::uint8_t art[] = "\x1b[1;31mart\x1b[2J\r\n\x1a";
};

class TerminalControl final : public front::TerminalControl {
 public:
  void begin_line_input() override {}
  void end_line_input() override {}
  void restore() override {}
};

class ErrorLine final : public front::ErrorLine {
 public:
  void write(std::string_view piece) override { written += piece.size(); }
  void end() override {}
  std::size_t written = 0;
};

}  // namespace

extern "C" int freestanding_entry() {
  console::NullDisplay display;
  console::NoKeys keys;
  console::Console console(console::StartState{}, display, keys);
  Environment environment;
  TerminalControl terminal;
  ErrorLine errors;
  front::Viewer viewer(console, environment, terminal, errors);
  static const char* const arguments[] = {"/T", "ART.ANS"};
  const int status = viewer.run(arguments);
  // The interpreter's byte-at-a-time entry, which the run itself need not use.
  ansi::Interpreter interpreter(console);
  interpreter.feed_char('!');
  return status + static_cast<int>(errors.written);
}
