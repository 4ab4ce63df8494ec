// The screen that the shared console model gives for one run of the DOS
// program, written in the format of the SCREEN tool, so that the DOSBox
// tests compare the real screen with it cell by cell (bit 7 included):
//   dos_expected_screen [--dir DIR] [--rows N] [--fill AA] [--cursor C,R]
//                       [--graphics] [--stdin FILE] [--keys WWWW,...]
//                       [--break-in-wait] -- ARGUMENTS...
//   dos_expected_screen --compare EXPECTED ACTUAL
// The run is the run sequence on the model, on the files of DIR that the
// arguments name (as they are on the disk), from a screen of N rows whose
// every cell is a blank in attribute AA with the cursor at column C, row R
// (0-based), or from a graphics mode. The keys are BIOS key words, scan code and
// character, as the KEYS tool takes them. With --break-in-wait, Ctrl-Break
// is pressed once the keys are used up: the run ends there, and what the
// program then writes through the BIOS is on the screen too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/bios_keys.hpp"
#include "dos/screen_start.hpp"
#include "fake_pc.hpp"
#include "front/harness.hpp"

namespace {
using namespace glimvora;

struct Case {
  std::string dir = ".";
  int rows = 25;
  console::Attribute fill = 0x07;
  int column = 0;
  int row = 0;
  bool graphics = false;
  std::vector<std::uint16_t> keys;
  bool break_in_wait = false;
  std::string standard_input;  // a file, or none
  std::vector<std::string> arguments;
};

[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "dos_expected_screen: " << why << "\n";
  std::exit(2);
}

Case parse(int argc, char** argv) {
  Case c;
  int i = 1;
  auto value = [&](const char* option) -> std::string {
    if (i + 1 >= argc) usage_error(std::string(option) + " needs a value");
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      for (++i; i < argc; ++i) c.arguments.push_back(argv[i]);
      break;
    }
    if (a == "--dir")
      c.dir = value("--dir");
    else if (a == "--rows")
      c.rows = std::stoi(value("--rows"));
    else if (a == "--fill")
      c.fill = static_cast<console::Attribute>(std::stoi(value("--fill"), nullptr, 16));
    else if (a == "--cursor") {
      const std::string v = value("--cursor");
      if (std::sscanf(v.c_str(), "%d,%d", &c.column, &c.row) != 2) usage_error("--cursor C,R");
    } else if (a == "--graphics")
      c.graphics = true;
    else if (a == "--stdin")
      c.standard_input = value("--stdin");
    else if (a == "--break-in-wait")
      c.break_in_wait = true;
    else if (a == "--keys") {
      std::stringstream words(value("--keys"));
      for (std::string w; std::getline(words, w, ',');)
        c.keys.push_back(static_cast<std::uint16_t>(std::stoi(w, nullptr, 16)));
    } else
      usage_error("unknown option " + a);
  }
  return c;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) usage_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files and directories the arguments name, as DOS names them from
// `dir` (SUB\\NAME.ANS); a name that is neither stays unknown, so its open fails.
void add_named_files(testing::FakeEnvironment& environment, const std::filesystem::path& dir,
                     const std::vector<std::string>& arguments) {
  for (const std::string& name : arguments) {
    std::string path = name;
    for (char& ch : path)
      if (ch == '\\') ch = '/';
    const std::filesystem::path on_disk = dir / path;
    if (std::filesystem::is_directory(on_disk)) {
      environment.add(name).identity.kind = front::FileKind::Directory;
    } else if (std::filesystem::is_regular_file(on_disk)) {
      environment.add(name, read_file(on_disk));
    }
  }
}

// Text written through the BIOS teletype where the display left the
// hardware cursor, at the model's: a glyph keeps the attribute of its cell,
// and a line end on the bottom row scrolls the screen, the new row blank in
// the attribute under the cursor.
void show_teletype(console::Console& model, const std::string& text) {
  for (const char ch : text) {
    const int column = model.cursor_column() < model.width() ? model.cursor_column() : model.width() - 1;
    model.set_attr(model.cell(column, model.cursor_row()).attr);
    model.write_char(static_cast<std::uint8_t>(ch));
  }
}

int expected(const Case& c) {
  testing::FakePc pc(80, c.rows, {' ', c.fill});
  pc.graphics = c.graphics;
  pc.set_cursor(c.column, c.row);
  pc.keys.assign(c.keys.begin(), c.keys.end());
  const console::StartState start = dos::start_screen(pc);

  // The model starts from the screen as it stands: blanks in the fill.
  console::NullDisplay display;
  dos::BiosKeys keys(pc);
  console::Console model(start, display, keys);
  if (!c.graphics) {
    model.set_attr(c.fill);
    model.clear_screen();
    model.goto_xy(start.cursor_column + 1, start.cursor_row + 1);
    model.set_attr(start.startup_attr);
  }

  testing::FakeEnvironment environment;
  add_named_files(environment, c.dir, c.arguments);
  if (!c.standard_input.empty()) environment.add("", read_file(c.standard_input));
  std::string events;
  testing::FakeTerminal terminal(events);
  testing::RecordedErrors errors;
  front::Viewer viewer(model, environment, terminal, errors);
  std::vector<const char*> argv;
  for (const auto& a : c.arguments) argv.push_back(a.c_str());
  if (c.break_in_wait) {
    pc.on_wait = [&pc] {
      if (!pc.keys.empty()) return;
      pc.break_flag = true;
      pc.keys.push_back(0x0000);  // as the BIOS ends the wait
    };
  }
  try {
    viewer.run(argv);
    if (c.break_in_wait) usage_error("the run ended before the break");
  } catch (const testing::FakePc::NoMoreKeys&) {
    usage_error("the run waits for a key that the case does not give");
  } catch (const testing::ProgramEnded&) {
    show_teletype(model, pc.teletype);
  }

  std::cout << "3 " << model.width() << ' ' << model.height() << ' ' << model.cursor_column() << ' '
            << model.cursor_row() << ' ' << pc.keys.size() << '\n';
  for (int r = 0; r < model.height(); ++r)
    for (int col = 0; col < model.width(); ++col) {
      const console::Cell cell = model.cell(col, r);
      std::cout.put(static_cast<char>(cell.glyph)).put(static_cast<char>(cell.attr));
    }
  return 0;
}

char shown(unsigned char glyph) { return glyph >= 32 && glyph < 127 ? static_cast<char>(glyph) : '.'; }

// Names what differs: the header, then each differing cell, at most 20.
int compare(const char* expected_path, const char* actual_path) {
  const std::string expected = read_file(expected_path), actual = read_file(actual_path);
  if (expected.find('\n') == std::string::npos || actual.find('\n') == std::string::npos) {
    std::cout << "a screen without its header line\n";
    return 1;
  }
  const auto expected_header = expected.substr(0, expected.find('\n'));
  const auto actual_header = actual.substr(0, actual.find('\n'));
  int differences = 0;
  if (expected_header != actual_header) {
    std::cout << "header (mode columns rows cursor-column cursor-row keys-left): expected " << expected_header
              << ", got " << actual_header << "\n";
    ++differences;
  }
  int columns = 80;
  std::sscanf(expected_header.c_str(), "%*d %d", &columns);
  const std::string e = expected.substr(expected_header.size() + 1),
                    a = actual.substr(actual_header.size() + 1);
  if (e.size() != a.size()) {
    std::cout << "size: expected " << e.size() / 2 << " cells, got " << a.size() / 2 << "\n";
    return 1;
  }
  for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
    if (e[i] == a[i] && e[i + 1] == a[i + 1]) continue;
    if (++differences <= 20) {
      const auto cell = static_cast<int>(i / 2);
      std::printf("row %d column %d: expected '%c' %02X, got '%c' %02X\n", cell / columns, cell % columns,
                  shown(static_cast<unsigned char>(e[i])), static_cast<unsigned char>(e[i + 1]),
                  shown(static_cast<unsigned char>(a[i])), static_cast<unsigned char>(a[i + 1]));
    }
  }
  if (differences > 20) std::cout << "... " << differences << " differences in all\n";
  return differences == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--compare") return compare(argv[2], argv[3]);
  return expected(parse(argc, argv));
}
