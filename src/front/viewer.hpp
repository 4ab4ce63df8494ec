#pragma once
#include <ostream>
#include <span>
#include <string>

#include "ansi/interpreter.hpp"
#include "console/console.hpp"
#include "front/environment.hpp"
#include "front/terminal_control.hpp"

namespace glimvora::front {

// One run of the program, from the command line to the exit status: the
// usage screen, or the file shown, the wait for Enter and, in delete mode,
// the deletion. The console has been started before.
class Viewer {
 public:
  Viewer(console::Console& console, Environment& environment, TerminalControl& terminal,
         std::ostream& errors);

  // `arguments` without the program's own name. Returns the exit status.
  // An exception from the display passes through; nothing is deleted then.
  int run(std::span<const char* const> arguments);

  // Names used whole, never cut; empty view_path is standard input, empty
  // delete_path deletes nothing.
  const std::string& view_path() const { return view_path_; }
  const std::string& delete_path() const { return delete_path_; }

 private:
  int show_file();
  bool wait_for_enter();  // false when there is no keyboard
  int delete_shown_file();
  int runtime_error(int error);
  void report(const std::string& line);
  int finish(int status);
  std::string shown_name() const;

  console::Console& console_;
  Environment& environment_;
  TerminalControl& terminal_;
  std::ostream& errors_;
  ansi::Interpreter interpreter_;
  std::string view_path_;
  std::string delete_path_;
  FileIdentity shown_;
};

}  // namespace glimvora::front
