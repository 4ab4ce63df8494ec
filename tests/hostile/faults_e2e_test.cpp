// Faults and hostile files with the real program in a real terminal: each
// case checks the screen, the exit status, that the terminal settings are as
// before, and which files are left.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>

#include "hostile_run.hpp"
#include "support/directory_swapper.hpp"

namespace glimvora::hostile {
namespace {

const std::string art = "\x1b[1;33mPICTURE\x1b[0m shown\r\n";

// The art under a name in the run's directory.
std::function<void(const std::string&)> with_art(const std::string& name, mode_t mode = 0644) {
  return [name, mode](const std::string& dir) {
    write_file(dir + "/" + name, art);
    ::chmod((dir + "/" + name).c_str(), mode);
  };
}

bool screen_has(HostileRun& run, const std::string& text) { return run.tmux().wait_for(text, 5s); }

TEST(Faults, AReadErrorAfterTheOpenIsARuntimeError5) {
  GLIMVORA_REQUIRE_TMUX();
  // Reading /proc/self/mem from offset 0 fails with EIO after a good open.
  // Under another name (a link) delete mode must leave the name alone.
  struct {
    std::vector<std::string> arguments;
  } cases[] = {{{"/proc/self/mem"}}, {{"/T", "mem.ans"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    HostileRun run({.arguments = c.arguments, .prepare = [](const std::string& dir) {
                      ::symlink("/proc/self/mem", (dir + "/mem.ans").c_str());
                    }});
    ASSERT_EQ(run.wait_exit(), 5) << run.errors();
    EXPECT_EQ(run.errors().rfind("Runtime error 5", 0), 0u) << run.errors();
    EXPECT_TRUE(exists(run.dir() + "/mem.ans"));
    EXPECT_EQ(run.tmux().rows()[0], "") << "nothing of the file was shown";
    expect_terminal_restored(run);
  }
}

TEST(Faults, AFileThatCannotBeShownGivesTheOpenFailureScreen) {
  GLIMVORA_REQUIRE_TMUX();
  if (const std::string why = unprivileged_unavailable(); !why.empty()) GTEST_SKIP() << why;
  struct {
    const char* what;
    std::vector<std::string> arguments;
    const char* left;
  } cases[] = {
      {"unreadable", {"locked.ans"}, "locked.ans"},
      {"unreadable, delete mode", {"/T", "locked.ans"}, "locked.ans"},
      {"a directory, delete mode", {"/T", "folder"}, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostileRun run({.arguments = c.arguments, .unprivileged = true, .prepare = [](const std::string& dir) {
                      with_art("locked.ans", 0600)(dir);
                      ::mkdir((dir + "/folder").c_str(), 0777);
                    }});
    ASSERT_EQ(run.wait_exit(), 1) << run.errors();
    EXPECT_TRUE(screen_has(run, "problem trying to open " + c.arguments.back() + "."))
        << run.tmux().capture();
    EXPECT_TRUE(exists(run.dir() + "/" + c.left));
    expect_terminal_restored(run);
  }
}

TEST(Faults, AFifoWithoutAWriterWaitsUntilCtrlC) {
  GLIMVORA_REQUIRE_TMUX();
  for (const auto& arguments :
       {std::vector<std::string>{"pipe.ans"}, std::vector<std::string>{"/T", "pipe.ans"}}) {
    SCOPED_TRACE(arguments.size());
    HostileRun run({.arguments = arguments,
                    .prepare = [](const std::string& dir) { ::mkfifo((dir + "/pipe.ans").c_str(), 0644); }});
    run.pid();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(run.running()) << "it did not wait for a writer";
    run.tmux().send_keys({"C-c"});
    ASSERT_EQ(run.wait_exit(), 128 + SIGINT);
    EXPECT_TRUE(exists(run.dir() + "/pipe.ans"));
    expect_terminal_restored(run);
  }
}

TEST(Faults, AnEndlessDeviceIsShownInConstantMemoryUntilCtrlC) {
  GLIMVORA_REQUIRE_TMUX();
  // /dev/zero is only ever read; delete mode runs on a node of the same
  // device made in the run's own directory, never on the real one.
  const bool root = ::geteuid() == 0;
  std::vector<std::vector<std::string>> runs = {{"/dev/zero"}};
  if (root)
    runs.push_back({"/T", "zero"});
  else
    std::cout << "[ SKIPPED  ] delete mode on a device node: mknod needs root\n";
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    HostileRun run({.arguments = arguments, .prepare = [](const std::string& dir) {
                      ::mknod((dir + "/zero").c_str(), S_IFCHR | 0644, ::makedev(1, 5));
                    }});
    run.pid();
    // Past the start (pages of the program and the terminal's first
    // answers), also on a busy machine.
    std::this_thread::sleep_for(2s);
    const long early = run.resident_kb();
    std::this_thread::sleep_for(2s);
    const long late = run.resident_kb();
    ASSERT_TRUE(run.running()) << "the display of an endless input ended";
    // Running, or waiting on the terminal or the device (D under load): not
    // stopped and not ended.
    const char state = run.state();
    EXPECT_TRUE(state == 'R' || state == 'S' || state == 'D') << "process state " << state;
    EXPECT_GT(early, 0);
    EXPECT_LT(late - early, 512) << "resident size grew from " << early << " kB to " << late << " kB";
    run.tmux().send_keys({"C-c"});
    ASSERT_EQ(run.wait_exit(), 128 + SIGINT);
    if (arguments.size() == 2) {
      EXPECT_TRUE(exists(run.dir() + "/zero"));
    }
    expect_terminal_restored(run);
  }
}

TEST(Faults, AFileTruncatedOrRemovedWhileShown) {
  GLIMVORA_REQUIRE_TMUX();
  // While it is read (a long file cut to nothing at once) and during the
  // wait: the view ends normally; delete mode removes only the file shown.
  struct {
    const char* what;
    std::vector<std::string> arguments;
    bool during_wait;
    bool remove;  // else truncate
    int status;
    const char* errors;
  } cases[] = {
      {"truncated while read", {"long.ans"}, false, false, 0, ""},
      {"removed while read", {"long.ans"}, false, true, 0, ""},
      {"truncated during the wait, view", {"ART.ANS"}, true, false, 0, ""},
      {"removed during the wait, view", {"ART.ANS"}, true, true, 0, ""},
      {"truncated during the wait, delete", {"/T", "ART.ANS"}, true, false, 0, ""},
      {"removed during the wait, delete", {"/T", "ART.ANS"}, true, true, 1, "glimvora: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostileRun run({.arguments = c.arguments, .prepare = [](const std::string& dir) {
                      with_art("ART.ANS")(dir);
                      std::string lines;
                      for (int i = 0; i < 200000; ++i)
                        lines += "\x1b[3" + std::to_string(i % 8) + "mrow " + std::to_string(i) + "\r\n";
                      write_file(dir + "/long.ans", lines);
                    }});
    const std::string path = run.dir() + "/" + c.arguments.back();
    if (c.during_wait)
      ASSERT_TRUE(screen_has(run, "PICTURE shown")) << run.tmux().capture();
    else
      ASSERT_TRUE(screen_has(run, "row ")) << run.tmux().capture();
    if (c.remove)
      ::unlink(path.c_str());
    else
      ::truncate(path.c_str(), 0);
    // Other files are never touched.
    write_file(run.dir() + "/other.ans", art);
    std::this_thread::sleep_for(300ms);
    run.tmux().send_keys({"Enter"});
    ASSERT_EQ(run.wait_exit(), c.status) << run.errors();
    EXPECT_EQ(run.errors().rfind(c.errors, 0), 0u) << run.errors();
    if (c.arguments.size() == 2) {
      EXPECT_FALSE(exists(path));
    }
    EXPECT_TRUE(exists(run.dir() + "/other.ans"));
    expect_terminal_restored(run);
  }
}

TEST(Faults, ADeletionThatFailsIsReportedWithStatus1) {
  GLIMVORA_REQUIRE_TMUX();
  if (const std::string why = unprivileged_unavailable(); !why.empty()) GTEST_SKIP() << why;
  // The file's folder is not writable by the user who runs the program.
  HostileRun run(
      {.arguments = {"/T", "kept/ART.ANS"}, .unprivileged = true, .prepare = [](const std::string& dir) {
         ::mkdir((dir + "/kept").c_str(), 0755);
         with_art("kept/ART.ANS")(dir);
       }});
  ASSERT_TRUE(screen_has(run, "PICTURE shown")) << run.tmux().capture();
  run.tmux().send_keys({"Enter"});
  ASSERT_EQ(run.wait_exit(), 1);
  EXPECT_EQ(run.errors(), "glimvora: cannot delete kept/ART.ANS: Permission denied\n");
  EXPECT_TRUE(exists(run.dir() + "/kept/ART.ANS"));
  expect_terminal_restored(run);
}

TEST(Faults, DeleteModeRemovesOnlyTheRegularFileThatWasShown) {
  GLIMVORA_REQUIRE_TMUX();
  struct {
    const char* what;
    const char* name;
    bool needs_root;
    bool replace;  // another file put in its place during the wait
  } cases[] = {
      {"a character device made here", "device", true, false},
      {"a FIFO", "pipe.ans", false, false},
      {"replaced during the wait", "ART.ANS", false, true},
      {"a symbolic link to the file", "link.ans", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && ::geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << c.what << ": mknod needs root\n";
      continue;
    }
    HostileRun run({.arguments = {"/T", c.name},
                    .prepare =
                        [](const std::string& dir) {
                          with_art("ART.ANS")(dir);
                          with_art("other.ans")(dir);
                          // A node of the null device: it reads as empty.
                          ::mknod((dir + "/device").c_str(), S_IFCHR | 0644, ::makedev(1, 3));
                          ::mkfifo((dir + "/pipe.ans").c_str(), 0644);
                          ::symlink("ART.ANS", (dir + "/link.ans").c_str());
                        },
                    .before = "printf 'FIFO shown\\r\\n' > pipe.ans &"});
    run.pid();
    if (c.replace) {
      ASSERT_TRUE(screen_has(run, "PICTURE shown"));
      ASSERT_EQ(::rename((run.dir() + "/other.ans").c_str(), (run.dir() + "/ART.ANS").c_str()), 0);
    }
    std::this_thread::sleep_for(500ms);
    run.tmux().send_keys({"Enter"});
    ASSERT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.errors().rfind(std::string("glimvora: ") + c.name + " not deleted", 0), 0u) << run.errors();
    EXPECT_TRUE(exists(run.dir() + "/" + c.name));
    EXPECT_TRUE(exists(run.dir() + "/ART.ANS"));
    expect_terminal_restored(run);
  }
}

TEST(Faults, ADirectorySwappedOnThePathDuringTheWaitNeverRedirectsTheDeletion) {
  GLIMVORA_REQUIRE_TMUX();
  // `/T up/ART.ANS` waits for Enter; then "up" and "swap", a link to
  // victimdir, are exchanged again and again while Enter is pressed. The
  // deletion must stay in the directory the file was opened in.
  constexpr int tries = 30;
  for (int i = 0; i < tries; ++i) {
    SCOPED_TRACE(::testing::Message() << "try " << i);
    HostileRun run({.arguments = {"/T", "up/ART.ANS"}, .prepare = [](const std::string& d) {
                      ::mkdir((d + "/up").c_str(), 0755);
                      ::mkdir((d + "/victimdir").c_str(), 0755);
                      ::symlink("victimdir", (d + "/swap").c_str());
                      write_file(d + "/up/ART.ANS", "UP shown\r\n");
                      write_file(d + "/victimdir/ART.ANS", "VICTIM\r\n");
                    }});
    const std::string dir = run.dir();
    if (const std::string why = testing::DirectorySwapper::unavailable(dir); !why.empty())
      GTEST_SKIP() << why;
    ASSERT_TRUE(screen_has(run, "UP shown")) << run.tmux().capture() << run.errors();
    testing::DirectorySwapper swapper(dir);
    swapper.start();
    ASSERT_TRUE(swapper.await_swaps(50));
    run.tmux().send_keys({"Enter"});
    const auto status = run.wait_exit();
    swapper.stop();
    ASSERT_EQ(status, 0) << run.errors();
    EXPECT_FALSE(exists(dir + "/up/ART.ANS")) << "the file shown was not deleted";
    ASSERT_TRUE(exists(dir + "/victimdir/ART.ANS")) << "the file in the other directory was deleted";
  }
}

TEST(Faults, TerminalsOfAnySizeShowWhatFitsAndEndNormally) {
  GLIMVORA_REQUIRE_TMUX();
  // The demo: 80 columns of colour, wider than a tiny pane and taller than a short one.
  const std::string picture = GLIMVORA_SOURCE_DIR "/examples/demo.ans";
  struct {
    int width, height;
  } cases[] = {{1, 1}, {2, 2}, {10, 3}, {79, 24}, {200, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    HostileRun run({.arguments = {picture}, .width = c.width, .height = c.height});
    run.pid();
    std::this_thread::sleep_for(700ms);
    ASSERT_TRUE(run.running()) << "ended before Enter: " << run.errors();
    bool drawn = false;
    for (const auto& row : run.tmux().rows()) drawn = drawn || !row.empty();
    if (c.width >= 10) {
      EXPECT_TRUE(drawn) << "nothing of the picture is shown";
    }
    run.tmux().send_keys({"Enter"});
    ASSERT_EQ(run.wait_exit(), 0) << run.errors();
    EXPECT_EQ(run.errors(), "");
    expect_terminal_restored(run);
  }
}

TEST(HostileNames, ControlBytesInANameNeverReachTheTerminalFromAnErrorLine) {
  GLIMVORA_REQUIRE_TMUX();
  // Names that set the title, break the line, or bring a C1 CSI or OSC, raw
  // and in UTF-8, read in a UTF-8 locale and in another; each a link to
  // /proc/self/mem, whose read error names it.
  struct {
    const char* locale;
    std::string name;
    std::string shown;
  } cases[] = {
      {"C.UTF-8", "\x1b]0;pwned\x07.ans", "?]0;pwned?.ans"},
      {"C.UTF-8", "two\nlines\r.ans", "two?lines?.ans"},
      {"C.UTF-8",
       "c1\x9b"
       "6n\xc2\x9d"
       "0;t\x9c.ans",
       "c1?6n?0;t?.ans"},
      {"C.UTF-8",
       "a\xe0\x9b"
       "2J.ans",
       "a??2J.ans"},  // no lead byte carries a C1 byte along
      {"C.UTF-8", "caf\xc3\xa9 \xe2\x96\x88.ans", "caf\xc3\xa9 \xe2\x96\x88.ans"},  // UTF-8 stays
      {"C",
       "\xc3\x9d"
       "0;T\x07.ans",
       "\xc3?0;T?.ans"},  // OSC to a terminal of 8-bit controls
      {"C", "caf\xc3\xa9 \xe2\x96\x88.ans", "caf\xc3\xa9 \xe2??.ans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.locale << ": " << c.shown);
    HostileRun run(
        {.arguments = {"/T", c.name},
         .prepare =
             [&c](const std::string& dir) { ::symlink("/proc/self/mem", (dir + "/" + c.name).c_str()); },
         .before = std::string("export LC_ALL=") + c.locale});
    ASSERT_EQ(run.wait_exit(), 5) << run.errors();
    EXPECT_EQ(run.errors(), "Runtime error 5 reading " + c.shown + ": Input/output error\n");
    EXPECT_TRUE(exists(run.dir() + "/" + c.name));
    expect_terminal_restored(run);
  }
}

TEST(HostileNames, AreOpenedAndDeletedWhole) {
  GLIMVORA_REQUIRE_TMUX();
  // A name of 4,000 bytes: nested folders of 199-byte names.
  std::string long_name;
  for (int i = 0; i < 19; ++i) long_name += std::string(199, static_cast<char>('a' + i)) + "/";
  long_name += std::string(4000 - long_name.size() - 4, 'z') + ".ans";
  const std::string names[] = {"art\xff\xfe.ans",    "-x.ans",           "--help",
                               "my \"art\" 'x'.ans", " lead and trail ", long_name};
  for (const auto& name : names) {
    for (bool remove : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << name.size() << "-byte name " << name.substr(0, 20) << (remove ? ", delete mode" : ""));
      std::vector<std::string> arguments = {name};
      if (remove) arguments.insert(arguments.begin(), "/T");
      HostileRun run({.arguments = arguments, .prepare = [name](const std::string& dir) {
                        for (std::size_t slash = name.find('/'); slash != std::string::npos;
                             slash = name.find('/', slash + 1))
                          ::mkdir((dir + "/" + name.substr(0, slash)).c_str(), 0755);
                        ASSERT_EQ(::chdir(dir.c_str()), 0);
                        write_file(name, art);
                        ASSERT_TRUE(exists(name));
                        write_file(dir + "/other.ans", art);
                      }});
      ASSERT_TRUE(screen_has(run, "PICTURE shown")) << run.tmux().capture() << run.errors();
      run.tmux().send_keys({"Enter"});
      ASSERT_EQ(run.wait_exit(), 0) << run.errors();
      ASSERT_EQ(::chdir(run.dir().c_str()), 0);
      EXPECT_EQ(exists(name), !remove);
      EXPECT_TRUE(exists(run.dir() + "/other.ans"));
      EXPECT_EQ(run.errors(), "");
      expect_terminal_restored(run);
    }
  }
  ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace glimvora::hostile
