#include "front/viewer.hpp"

#include <cstring>
#include <string_view>

#include "front/printable_name.hpp"
#include "front/screens.hpp"
#include "front/stream_input.hpp"

namespace glimvora::front {

Viewer::Viewer(console::Console& console, Environment& environment, TerminalControl& terminal,
               std::ostream& errors)
    : console_(console),
      environment_(environment),
      terminal_(terminal),
      errors_(errors),
      interpreter_(console) {}

int Viewer::run(std::span<const char* const> arguments) {
  if (arguments.empty()) {
    show_usage(console_);
    return finish(0);
  }
  const std::string_view first = arguments[0];
  if (first == "?" || first == "/?") {
    show_usage(console_);
    return finish(0);
  }
  if (first == "/T" || first == "/t") {
    if (arguments.size() > 1) view_path_ = delete_path_ = arguments[1];
  } else {
    view_path_ = first;
  }
  return show_file();
}

int Viewer::show_file() {
  // Opening a FIFO waits for its writer: show what there is first.
  console_.present(true);
  if (environment_.open_input(view_path_) != 0) {
    show_open_failure(console_, view_path_);
    return finish(1);
  }
  if (const int error = environment_.input_identity(shown_); error != 0) {
    return runtime_error(error);
  }
  // A directory opens on this system, but it is not a file to show.
  if (!view_path_.empty() && shown_.kind == FileKind::Directory) {
    environment_.close_input();
    show_open_failure(console_, view_path_);
    return finish(1);
  }

  // The keyboard's terminal as the file, however it is named, is read as
  // the terminal gives it: line by line, until Ctrl-D.
  const bool line_input = environment_.input_is_keyboard();
  if (line_input) terminal_.begin_line_input();
  int error = stream_input(environment_, interpreter_, console_);
  if (line_input) terminal_.end_line_input();
  if (error != 0) return runtime_error(error);
  if ((error = environment_.close_input()) != 0) return runtime_error(error);

  if (!wait_for_enter()) {
    if (delete_path_.empty()) return finish(0);
    report("glimvora: " + shown_name() +
           " not deleted: there is no keyboard to confirm it with Enter");
    return 1;
  }
  if (delete_path_.empty()) return finish(0);
  return delete_shown_file();
}

bool Viewer::wait_for_enter() {
  // Every key but Enter is read and dropped; a 0 before a key code is not
  // remembered, so a key code of 13 ends the wait too.
  for (;;) {
    const int key = console_.read_key();
    if (key == 13) return true;
    if (key == console::KeySource::no_keyboard) return false;
  }
}

int Viewer::delete_shown_file() {
  // Only the very file that was shown, and only a regular one: a device, a
  // FIFO, a symbolic link, or a file put in its place during the wait stays.
  if (shown_.kind != FileKind::Regular) {
    report("glimvora: " + shown_name() + " not deleted: it is not a regular file");
    return 1;
  }
  // The check and the deletion follow each other at once, both in the
  // directory where the file was opened.
  FileIdentity now;
  int error = environment_.identify_opened_name(now);
  if (error == 0 && now.kind == FileKind::Link) {
    report("glimvora: " + shown_name() + " not deleted: it is a symbolic link");
    return 1;
  }
  if (error == 0 && (now.kind != FileKind::Regular || !now.same_file(shown_))) {
    report("glimvora: " + shown_name() + " not deleted: it is no longer the file that was shown");
    return 1;
  }
  if (error == 0) error = environment_.delete_opened_name();
  if (error != 0) {
    report("glimvora: cannot delete " + shown_name() + ": " + std::strerror(error));
    return 1;
  }
  return finish(0);
}

int Viewer::runtime_error(int error) {
  report("Runtime error " + std::to_string(error) + " reading " + shown_name() + ": " +
         std::strerror(error));
  return error;
}

void Viewer::report(const std::string& line) {
  // The picture is shown as far as it got, and the terminal is given back
  // before the line, so the line comes in the terminal's own colours.
  console_.present(true);
  terminal_.restore();
  errors_ << line << '\n';
  errors_.flush();
}

int Viewer::finish(int status) {
  console_.present(true);
  return status;
}

std::string Viewer::shown_name() const {
  return view_path_.empty() ? std::string("standard input")
                            : printable_name(view_path_, environment_.text_is_utf8());
}

}  // namespace glimvora::front
