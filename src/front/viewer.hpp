#pragma once
#include <span>
#include <string_view>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "front/environment.hpp"
#include "front/error_line.hpp"
#include "front/terminal_control.hpp"

namespace glimvora::front {

// One run of the program, from the command line to the exit status: the
// usage screen, or the file shown, the wait for Enter and, in delete mode,
// the deletion. The console has been started before.
class Viewer {
 public:
  Viewer(console::Console& console, Environment& environment, TerminalControl& terminal, ErrorLine& errors);

  // `arguments` without the program's own name; they stay valid for the
  // whole run. Returns the exit status. An exception from the display (on
  // a platform that has them) passes through; nothing is deleted then.
  int run(std::span<const char* const> arguments);

  // Names used whole, never cut: views of the arguments. An empty
  // view_path is standard input, an empty delete_path deletes nothing.
  std::string_view view_path() const { return view_path_; }
  std::string_view delete_path() const { return delete_path_; }

 private:
  int show_file();
  bool wait_for_enter();  // false when there is no keyboard
  int delete_shown_file();
  int runtime_error(int error);
  int not_deleted(std::string_view reason);
  void begin_report();
  void write_shown_name();
  void end_with_error_text(int error);
  int finish(int status);

  console::Console& console_;
  Environment& environment_;
  TerminalControl& terminal_;
  ErrorLine& errors_;
  ansi::Interpreter interpreter_;
  // Each a C string, as the environment takes names.
  std::string_view view_path_{"", 0};
  std::string_view delete_path_{"", 0};
  FileIdentity shown_;
};

}  // namespace glimvora::front
