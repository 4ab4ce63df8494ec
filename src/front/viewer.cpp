#include "front/viewer.hpp"

#include "front/decimal.hpp"
#include "front/printable_name.hpp"
#include "front/screens.hpp"
#include "front/stream_input.hpp"

namespace glimvora::front {

// Texts as views of known length: a build without a C library has no
// strlen to measure them at run time.
using namespace std::string_view_literals;

Viewer::Viewer(console::Console& console, Environment& environment, TerminalControl& terminal,
               ErrorLine& errors)
    : console_(console),
      environment_(environment),
      terminal_(terminal),
      errors_(errors),
      interpreter_(console) {}

namespace {
// An argument whole, up to its NUL; without the C library's strlen, which a
// build without one lacks.
std::string_view argument(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return {text, length};
}
}  // namespace

int Viewer::run(std::span<const char* const> arguments) {
  if (arguments.empty()) {
    show_usage(console_);
    return finish(0);
  }
  const std::string_view first = argument(arguments[0]);
  if (first == "?"sv || first == "/?"sv) {
    show_usage(console_);
    return finish(0);
  }
  if (first == "/T"sv || first == "/t"sv) {
    if (arguments.size() > 1) view_path_ = delete_path_ = argument(arguments[1]);
  } else {
    view_path_ = first;
  }
  return show_file();
}

int Viewer::show_file() {
  // Opening a FIFO waits for its writer: show what there is first.
  console_.present(true);
  if (environment_.open_input(view_path_.data()) != 0) {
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
    return not_deleted("there is no keyboard to confirm it with Enter"sv);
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
  if (shown_.kind != FileKind::Regular) return not_deleted("it is not a regular file"sv);
  // The check and the deletion follow each other at once, both in the
  // directory where the file was opened.
  FileIdentity now;
  int error = environment_.identify_opened_name(now);
  if (error == 0 && now.kind == FileKind::Link) return not_deleted("it is a symbolic link"sv);
  if (error == 0 && (now.kind != FileKind::Regular || !now.same_file(shown_)))
    return not_deleted("it is no longer the file that was shown"sv);
  if (error == 0) error = environment_.delete_opened_name();
  if (error != 0) {
    begin_report();
    errors_.write("glimvora: cannot delete "sv);
    write_shown_name();
    end_with_error_text(error);
    return 1;
  }
  return finish(0);
}

int Viewer::runtime_error(int error) {
  begin_report();
  errors_.write("Runtime error "sv);
  errors_.write(Decimal(error).view());
  errors_.write(" reading "sv);
  write_shown_name();
  end_with_error_text(error);
  return error;
}

int Viewer::not_deleted(std::string_view reason) {
  begin_report();
  errors_.write("glimvora: "sv);
  write_shown_name();
  errors_.write(" not deleted: "sv);
  errors_.write(reason);
  errors_.end();
  return 1;
}

void Viewer::begin_report() {
  // The picture is shown as far as it got, and the terminal is given back
  // before the line, so the line comes in the terminal's own colours.
  console_.present(true);
  terminal_.restore();
}

int Viewer::finish(int status) {
  console_.present(true);
  return status;
}

void Viewer::end_with_error_text(int error) {
  errors_.write(": "sv);
  errors_.write(environment_.error_text(error));
  errors_.end();
}

void Viewer::write_shown_name() {
  if (view_path_.empty()) {
    errors_.write("standard input"sv);
  } else {
    write_printable_name(errors_, view_path_, environment_.text_is_utf8());
  }
}

}  // namespace glimvora::front
