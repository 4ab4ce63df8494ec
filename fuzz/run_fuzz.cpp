// A whole run of the viewer, from the command line to the deletion, on files
// in memory: arbitrary arguments, file contents, keys and failures.
//
// The one rule checked hardest: nothing is ever deleted but the file named
// in delete mode, whole, and only when it is the regular file that was shown,
// it was read to its end and Enter confirmed it. Besides: the file named is
// the one opened (once, never a cut name), the exit status follows from what
// happened, the error stream carries at most one line and only on failure,
// and the console model keeps its invariants.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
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
  void update(console::Console& c, bool) override { c.mark_clean(); }
  void scrolling(console::Console&) override {}
  void beep(console::Console&) override {}
};

// The input: one byte of circumstances, up to three arguments each ended by
// a NUL byte, and the rest as the bytes of the file.
struct Circumstances {
  int keys;             // which keys the user presses
  front::FileKind kind;
  bool missing;
  bool read_error;      // EIO after the first block
  bool swapped;         // another file put in its place during the wait
  bool delete_refused;  // EACCES on removal
  bool close_error;     // EIO on close
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const Circumstances at{flags & 3,
                         static_cast<front::FileKind>((flags >> 2) % 3),
                         ((flags >> 2) & 3) == 3,
                         (flags & 0x10) != 0,
                         (flags & 0x20) != 0,
                         (flags & 0x40) != 0,
                         (flags & 0x80) != 0 && (flags & 0x10) == 0};
  std::vector<std::string> arguments;
  std::size_t p = 1;
  while (p < size && arguments.size() < 3) {
    std::size_t end = p;
    while (end < size && data[end] != 0) ++end;
    if (end == size) break;
    arguments.emplace_back(reinterpret_cast<const char*>(data + p), end - p);
    p = end + 1;
  }
  const std::string bytes(reinterpret_cast<const char*>(data + p), size - p);

  // What the run is asked to do, as the command line reads.
  const bool usage = arguments.empty() || arguments[0] == "?" || arguments[0] == "/?";
  const bool delete_mode = !usage && (arguments[0] == "/T" || arguments[0] == "/t");
  const std::string name = usage ? "" : delete_mode ? (arguments.size() > 1 ? arguments[1] : "") : arguments[0];

  testing::FakeEnvironment environment;
  if (!at.missing) {
    testing::FakeEnvironment::File& file = environment.add(name, bytes);
    file.identity.kind = at.kind;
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
      if (auto it = environment.files.find(name); it != environment.files.end()) it->second.identity.inode += 1000;
    };

  const std::vector<int> scripts[4] = {{13}, {}, {0, 13}, {'a', 0, 72, 27, 13}};
  ListedKeys keys(scripts[at.keys]);
  Shown display;
  std::string events;
  testing::FakeTerminal terminal(events);
  console::Console console({}, display, keys);
  std::ostringstream errors;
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
  const bool may_delete = delete_mode && !name.empty() && confirmed && at.kind == front::FileKind::Regular && !at.swapped;
  check(environment.deleted.empty() || (may_delete && environment.deleted == std::vector<std::string>{name}),
        "a deletion was attempted that was not asked for and confirmed");
  if (may_delete) check(environment.deleted.size() == 1, "the confirmed deletion was not made");

  check(usage ? environment.opened.empty() : environment.opened == std::vector<std::string>{name},
        "the file opened is not the one named");
  int expected = 0;
  if (usage) expected = 0;
  else if (!shown) expected = 1;
  else if (read_fails || at.close_error) expected = EIO;
  else if (delete_mode && !name.empty() && (!confirmed || at.kind != front::FileKind::Regular || at.swapped || at.delete_refused)) expected = 1;
  check(status == expected, "the exit status does not follow from the run");
  const std::string said = errors.str();
  check(said.empty() == (expected == 0 || !shown), "the error stream does not match the outcome");
  // One line, with no byte a terminal would act on: names are shown safe.
  for (std::size_t i = 0; i + 1 < said.size(); ++i) {
    const auto b = static_cast<unsigned char>(said[i]);
    check(b >= 0x20 && b != 0x7F, "a control byte in the error line");
    check(!(b == 0xC2 && static_cast<unsigned char>(said[i + 1]) >= 0x80 && static_cast<unsigned char>(said[i + 1]) <= 0x9F),
          "a C1 control in the error line");
  }
  check(said.empty() || said.back() == '\n', "the error line is not ended");
  check(console.window_max() == console::Corner{79, 24}, "the window was left widened");
  return 0;
}
