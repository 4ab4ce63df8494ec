#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "fake_environment.hpp"
#include "front/viewer.hpp"
#include "support/scripted_keys.hpp"

namespace glimvora::testing {

// A display that keeps what it is shown in a pretend buffer and notes in a
// shared log when that buffer reaches the user.
class BufferingDisplay final : public console::Display {
 public:
  explicit BufferingDisplay(std::string& events) : events_(events) {}
  bool update(console::Console& c, bool flush) override {
    if (c.any_dirty()) {
      buffered = true;
      ++updates_with_changes;
    }
    if (flush && buffered) {
      if (on_flush) on_flush();
      buffered = false;
      events_ += "flush;";
    }
    return true;
  }
  // Changes are noted at the update alone.
  bool scrolling(console::Console&) override { return false; }
  bool beep(console::Console&) override { return false; }

  bool buffered = false;  // shown to the display but not yet to the user
  int updates_with_changes = 0;
  std::function<void()> on_flush;  // may throw, as a lost output does

 private:
  std::string& events_;
};

// Records what the run asked of the terminal, in the shared log.
class FakeTerminal final : public front::TerminalControl {
 public:
  explicit FakeTerminal(std::string& events) : events_(events) {}
  void begin_line_input() override { events_ += "begin;"; }
  void end_line_input() override { events_ += "end;"; }
  void restore() override { events_ += "restore;"; }

 private:
  std::string& events_;
};

// Keeps the error lines as they would reach standard error, each ended by
// a line feed, and checks that every line is ended before the next begins.
class RecordedErrors final : public front::ErrorLine {
 public:
  void write(std::string_view piece) override {
    text_.append(piece);
    open_ = true;
  }
  void end() override {
    text_.push_back('\n');
    open_ = false;
  }
  // Everything written; a line left without its end shows as such.
  std::string str() const { return open_ ? text_ + "<no line end>" : text_; }

 private:
  std::string text_;
  bool open_ = false;
};

// The whole run on a model console: fake files, scripted keys.
struct Harness {
  explicit Harness(std::initializer_list<int> key_list = {13}, console::StartState start = {})
      : display(events),
        terminal(events),
        keys(key_list),
        console(start, display, keys),
        viewer(console, environment, terminal, errors) {}

  // The arguments are kept, as a program's are, for the views the viewer
  // holds of them.
  int run(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    std::vector<const char*> argv;
    for (const auto& a : arguments_) argv.push_back(a.c_str());
    return viewer.run(argv);
  }
  const std::vector<std::string>& arguments() const { return arguments_; }
  // Glyphs of a 0-based screen row, trailing blanks removed.
  std::string text(int row) const {
    std::string s;
    for (int c = 0; c < console.width(); ++c) s.push_back(static_cast<char>(console.cell(c, row).glyph));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  std::string events;
  FakeEnvironment environment;
  BufferingDisplay display;
  FakeTerminal terminal;
  ScriptedKeys keys;
  console::Console console;
  RecordedErrors errors;
  front::Viewer viewer;

 private:
  std::vector<std::string> arguments_;
};

}  // namespace glimvora::testing
