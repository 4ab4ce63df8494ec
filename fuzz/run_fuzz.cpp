// A whole run of the viewer, from the command line to the deletion, on files
// in memory: arbitrary arguments, file contents, keys and failures.
//
// The one rule checked hardest: nothing is ever deleted but the file named
// in delete mode, whole, and only when it is the regular file that was shown
// (the name not a symbolic link to it), it was read to its end and Enter
// confirmed it. Besides: the file named is the one opened (once, never a cut
// name), the exit status follows from what happened, the error stream
// carries at most one line and only on failure, with no byte a terminal
// acts on in the character set it is read in, and the console model keeps
// its invariants. Each input runs with the lines read as UTF-8 and in
// another character set, and with the name a file and a link to it.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "front/fake_environment.hpp"
#include "front/harness.hpp"
#include "front/viewer.hpp"
#include "model_check.hpp"

namespace {

using namespace glimvora;
using fuzzing::check;

class ListedKeys final : public console::KeySource {
 public:
  explicit ListedKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
  int read_key() override { return next_ < keys_.size() ? keys_[next_++] : no_keyboard; }

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

class Shown final : public console::Display {
 public:
  bool update(console::Console&, bool) override { return true; }
  bool scrolling(console::Console&) override { return true; }
  bool beep(console::Console&) override { return true; }
};

// Read as UTF-8, the line holds only printable ASCII and well-formed
// sequences of code points that are not C1 controls. Decoded here by value
// (overlong forms, surrogates, the end of Unicode), not by byte ranges.
GLIMVORA_CHECKER bool safe_as_utf8(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > line.size()) return false;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code <= 0x9F)
      return false;
    i += length;
  }
  return true;
}

// In any other character set: no C0 control, DEL, or byte 0x80-0x9F.
GLIMVORA_CHECKER bool safe_as_other(std::string_view line) {
  for (const char ch : line) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F)) return false;
  }
  return true;
}

// The input: one byte of circumstances, up to three arguments each ended by
// a NUL byte, and the rest as the bytes of the file.
struct Circumstances {
  int keys;  // which keys the user presses
  front::FileKind kind;
  bool missing;
  bool read_error;      // EIO after the first block
  bool swapped;         // another file put in its place during the wait
  bool delete_refused;  // EACCES on removal
  bool close_error;     // EIO on close
};

struct Input {
  Circumstances at;
  std::vector<std::string> arguments;
  std::string bytes;
};

void run(const Input& in, bool utf8, bool link) {
  const Circumstances& at = in.at;
  const std::vector<std::string>& arguments = in.arguments;
  const std::string& bytes = in.bytes;

  // What the run is asked to do, as the command line reads.
  const bool usage = arguments.empty() || arguments[0] == "?" || arguments[0] == "/?";
  const bool delete_mode = !usage && (arguments[0] == "/T" || arguments[0] == "/t");
  const std::string name = usage         ? ""
                           : delete_mode ? (arguments.size() > 1 ? arguments[1] : "")
                                         : arguments[0];

  testing::FakeEnvironment environment;
  environment.utf8 = utf8;
  if (!at.missing) {
    testing::FakeEnvironment::File& file = environment.add(name, bytes);
    file.identity.kind = at.kind;
    file.link = link;
    if (at.read_error) {
      file.read_error = EIO;
      file.good_reads = 1;
    }
    if (at.close_error) file.close_error = EIO;
    if (at.delete_refused) file.delete_error = EACCES;
  }
  // A name cut to 255 bytes must never be what is opened or removed.
  const std::string cut = name.substr(0, 255);
  if (cut != name) environment.add(cut, "decoy");
  if (at.swapped)
    environment.on_close = [&] {
      if (auto it = environment.files.find(name); it != environment.files.end())
        it->second.identity.inode += 1000;
    };

  const std::vector<int> scripts[4] = {{13}, {}, {0, 13}, {'a', 0, 72, 27, 13}};
  ListedKeys keys(scripts[at.keys]);
  Shown display;
  std::string events;
  testing::FakeTerminal terminal(events);
  console::Console console({}, display, keys);
  testing::RecordedErrors errors;
  front::Viewer viewer(console, environment, terminal, errors);
  std::vector<const char*> argv;
  for (const auto& a : arguments) argv.push_back(a.c_str());
  const int status = viewer.run(argv);

  // Nothing but the named, shown, regular file, confirmed with Enter.
  const std::size_t ctrl_z = bytes.find('\x1a');
  const bool read_fails = at.read_error && bytes.size() > 0 && (ctrl_z == std::string::npos || ctrl_z >= 128);
  const bool shown = !usage && !at.missing && !(at.kind == front::FileKind::Directory && !name.empty());
  const bool waited = shown && !read_fails && !at.close_error;
  const bool confirmed = waited && at.keys != 1;
  const bool may_delete = delete_mode && !name.empty() && confirmed && at.kind == front::FileKind::Regular &&
                          !at.swapped && !link;
  check(environment.deleted.empty() || (may_delete && environment.deleted == std::vector<std::string>{name}),
        "a deletion was attempted that was not asked for and confirmed");
  if (may_delete) check(environment.deleted.size() == 1, "the confirmed deletion was not made");

  check(usage ? environment.opened.empty() : environment.opened == std::vector<std::string>{name},
        "the file opened is not the one named");
  int expected = 0;
  if (usage)
    expected = 0;
  else if (!shown)
    expected = 1;
  else if (read_fails || at.close_error)
    expected = EIO;
  else if (delete_mode && !name.empty() && (!may_delete || at.delete_refused))
    expected = 1;
  check(status == expected, "the exit status does not follow from the run");
  const std::string said = errors.str();
  check(said.empty() == (expected == 0 || !shown), "the error stream does not match the outcome");
  check(said.empty() || said.back() == '\n', "the error line is not ended");
  // One line, with no byte a terminal would act on: names are shown safe.
  const std::string_view line = std::string_view(said).substr(0, said.empty() ? 0 : said.size() - 1);
  check(utf8 ? safe_as_utf8(line) : safe_as_other(line),
        "a control byte or a malformed sequence in the error line");
  check(console.window_max() == console::Corner{79, 24}, "the window was left widened");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  Input in{{flags & 3, static_cast<front::FileKind>((flags >> 2) % 3), ((flags >> 2) & 3) == 3,
            (flags & 0x10) != 0, (flags & 0x20) != 0, (flags & 0x40) != 0,
            (flags & 0x80) != 0 && (flags & 0x10) == 0},
           {},
           {}};
  std::size_t p = 1;
  while (p < size && in.arguments.size() < 3) {
    std::size_t end = p;
    while (end < size && data[end] != 0) ++end;
    if (end == size) break;
    in.arguments.emplace_back(reinterpret_cast<const char*>(data + p), end - p);
    p = end + 1;
  }
  in.bytes.assign(reinterpret_cast<const char*>(data + p), size - p);
  for (const bool utf8 : {true, false})
    for (const bool link : {false, true}) run(in, utf8, link);
  return 0;
}
