/*
 * Takes one run from its arguments to its exit status: open, stream, close, wait for Enter and
 * perhaps delete, in that order. Bytes go in blocks from DosInput to the interpreter, which works
 * on the console, and the console is presented after each block. The status is 0 for success, 1
 * for an input that cannot be opened or a file not deleted, and DOS's own error number for a
 * failed read or close.
 */
#include "dos/dos_run.hpp"

#include <cstdint>
#include <string>

#include "ansi/interpreter.hpp"
#include "dos/dos_files.hpp"
#include "dos/report_line.hpp"
#include "front/screens.hpp"

namespace glimvora::dos {

namespace {
constexpr std::uint16_t block_size = 128;
constexpr std::uint8_t end_of_file = 26;  // Ctrl-Z: nothing after it counts

bool same(const char* a, const char* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  // Equal only if both ended together: "/T" against "/TX" stops at NUL against X.
  return *a == *b;
}

const char* shown_name(const char* name) { return name[0] ? name : "standard input"; }

void add_error(ReportLine& line, std::uint16_t error) {
  if (const char* text = dos_error_text(error)) {
    line << text;
  } else {
    line << "DOS error " << error;
  }
}

// The picture is shown as far as it got before a line of the report.
int runtime_error(console::Console& console, std::uint16_t error, const char* name) {
  console.present(true);
  ReportLine line;
  line << "Runtime error " << error << " reading " << shown_name(name) << ": ";
  add_error(line, error);
  line.write();
  return error;
}

// Hands every byte up to the end of the input or its first byte 26 to the
// interpreter, 128 bytes at a time; 0 or the error of a failed read.
std::uint16_t stream_input(DosInput& input, console::Console& console) {
  // Made once, with the console of the first call, and kept off the small stack.
  static ansi::Interpreter interpreter(console);
  std::uint8_t block[block_size];
  for (;;) {
    std::uint16_t count = 0;
    if (const std::uint16_t error = input.read(block, block_size, count)) return error;
    if (count == 0) return 0;
    std::uint16_t used = 0;
    while (used < count && block[used] != end_of_file) ++used;
    // With byte 26 at index 40 of a full block, 40 bytes are fed and the input ends, as 40 < 128.
    interpreter.feed(block, used);
    console.present(false);
    if (used < count) return 0;
  }
}

void wait_for_enter(console::Console& console) {
  while (console.read_key() != 13) {
  }
}

int delete_shown(console::Console& console, const char* name, DosInput::Kind kind) {
  console.present(true);
  // The kind is the one found at opening, so a device is refused without asking DOS.
  if (kind != DosInput::Kind::DiskFile) {
    ReportLine line;
    line << "glimvora: " << name << " not deleted: it is not a regular file";
    line.write();
    return 1;
  }
  if (const std::uint16_t error = calls::delete_file(name)) {
    ReportLine line;
    line << "glimvora: cannot delete " << name << ": ";
    add_error(line, error);
    line.write();
    return 1;
  }
  return 0;
}
}  // namespace

int run(console::Console& console, std::span<const char* const> arguments) {
  if (arguments.empty() || same(arguments[0], "?") || same(arguments[0], "/?")) {
    front::show_usage(console);
    console.present(true);
    return 0;
  }
  const char* view_path = arguments[0];
  const char* delete_path = "";
  // /T without a name leaves both paths empty: standard input is shown and nothing is deleted.
  if (same(arguments[0], "/T") || same(arguments[0], "/t")) {
    view_path = delete_path = arguments.size() > 1 ? arguments[1] : "";
  }

  DosInput input;
  if (input.open(view_path) != 0 || input.kind() == DosInput::Kind::Directory) {
    front::show_open_failure(console, view_path);
    console.present(true);
    return 1;
  }
  if (const std::uint16_t error = stream_input(input, console))
    return runtime_error(console, error, view_path);
  // Closed before the wait, so the file is not held open when its deletion comes.
  if (const std::uint16_t error = input.close()) return runtime_error(console, error, view_path);
  wait_for_enter(console);
  if (delete_path[0] == '\0') return 0;
  return delete_shown(console, delete_path, input.kind());
}

}  // namespace glimvora::dos
