/*
 * Runs the whole viewer on a Harness and checks the exit status, the screen, the error lines, the
 * files opened and deleted and the log of terminal events. A successful view opens the input,
 * reads it in blocks, closes it, waits for key 13 and only then, under /T, deletes the file. The
 * tests disturb one step at a time through the fake environment, its hooks or the scripted keys.
 * They then check that the steps behind it are skipped, above all the deletion.
 */
#include "front/viewer.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "console/output_lost.hpp"
#include "harness.hpp"
#include "support/screen.hpp"

namespace glimvora::front {
namespace {

using testing::Harness;

// Selects which checks a case gets, since each outcome leaves different text and a different
// number of key reads.
enum class Shows { Usage, OpenFailure, File };

// Usage appears for no arguments, or when the first is exactly ? or /?, whatever follows. Other
// spellings such as -? or /h are taken as file names. /T in either case shifts the file to the
// second argument, and /T alone opens the empty name, which stands for standard input.
TEST(CommandLine, ArgumentsChooseTheScreenTheFileAndTheDeletion) {
  struct {
    std::vector<std::string> arguments;
    Shows shows;
    std::vector<std::string> opened;
    std::vector<std::string> deleted;
    int status;
  } cases[] = {
      {{}, Shows::Usage, {}, {}, 0},
      {{"?"}, Shows::Usage, {}, {}, 0},
      {{"/?"}, Shows::Usage, {}, {}, 0},
      {{"/?", "A.ANS"}, Shows::Usage, {}, {}, 0},
      {{"?", "A.ANS"}, Shows::Usage, {}, {}, 0},
      {{"-?"}, Shows::OpenFailure, {"-?"}, {}, 1},
      {{"/h"}, Shows::OpenFailure, {"/h"}, {}, 1},
      {{"HELP"}, Shows::OpenFailure, {"HELP"}, {}, 1},
      {{"/T?"}, Shows::OpenFailure, {"/T?"}, {}, 1},
      {{"ART"}, Shows::File, {"ART"}, {}, 0},         // no extension is added
      {{"art"}, Shows::OpenFailure, {"art"}, {}, 1},  // nor the case changed
      {{"A.ANS"}, Shows::File, {"A.ANS"}, {}, 0},
      {{"A.ANS", "B.ANS"}, Shows::File, {"A.ANS"}, {}, 0},
      {{"/T", "A.ANS"}, Shows::File, {"A.ANS"}, {"A.ANS"}, 0},
      {{"/t", "A.ANS"}, Shows::File, {"A.ANS"}, {"A.ANS"}, 0},
      {{"/T", "A.ANS", "B.ANS"}, Shows::File, {"A.ANS"}, {"A.ANS"}, 0},
      {{"/T"}, Shows::File, {""}, {}, 0},  // standard input, nothing deleted
      {{"/T", "MISSING.ANS"}, Shows::OpenFailure, {"MISSING.ANS"}, {}, 1},
      {{"/T", "/T"}, Shows::OpenFailure, {"/T"}, {}, 1},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const std::map<std::string, std::string> contents = {
        {"A.ANS", "picture A"}, {"B.ANS", "picture B"}, {"ART", "picture ART"}, {"", "from standard input"}};
    Harness h;
    // All four inputs exist in each case and have different contents, so opening the wrong one
    // shows the wrong text.
    for (const auto& [name, bytes] : contents) h.environment.add(name, bytes);

    EXPECT_EQ(h.run(c.arguments), c.status);
    EXPECT_EQ(h.environment.opened, c.opened);
    EXPECT_EQ(h.environment.deleted, c.deleted);
    // An open failure is told on the screen and by status 1, not by an error line.
    EXPECT_EQ(h.errors.str(), "");
    switch (c.shows) {
      case Shows::Usage:
        EXPECT_EQ(h.text(4), "USAGE: glimvora <filename>");
        EXPECT_EQ(h.keys.reads, 0);
        break;
      case Shows::OpenFailure:
        EXPECT_EQ(h.text(1), "Glimvora: There has been a problem trying to open " + c.opened[0] + ".");
        // The default script holds a single 13, so a needless wait would show up as one read.
        EXPECT_EQ(h.keys.reads, 0);  // no wait
        break;
      case Shows::File:
        EXPECT_EQ(h.text(0), contents.at(c.opened[0]));
        EXPECT_EQ(h.keys.reads, 1);
        EXPECT_EQ(h.environment.closes, 1);
        break;
    }
  }
}

TEST(CommandLine, LongNamesAreUsedWholeForOpeningAndDeleting) {
  // A name cut to 255 bytes could name a different file.
  const std::string long_name = std::string(300, 'n') + ".ANS";
  Harness h;
  h.environment.add(long_name, "long");
  // The decoy carries the first 255 bytes of the 304-byte name; a truncated name would open or
  // delete it without any error.
  h.environment.add(long_name.substr(0, 255), "the wrong one");
  EXPECT_EQ(h.run({"/T", long_name}), 0);
  EXPECT_EQ(h.viewer.view_path(), long_name);
  EXPECT_EQ(h.viewer.delete_path(), long_name);
  // Nor copied anywhere a limit could apply: the names are the argument.
  EXPECT_EQ(h.viewer.view_path().data(), h.arguments()[1].c_str());
  EXPECT_EQ(h.viewer.delete_path().data(), h.arguments()[1].c_str());
  EXPECT_EQ(h.environment.deleted, std::vector<std::string>{long_name});
  EXPECT_EQ(h.text(0), "long");
  // The decoy must outlive the run, which shows that the deletion used the full name too.
  EXPECT_EQ(h.environment.files.count(long_name.substr(0, 255)), 1u);
}

// Letters without any control meaning, so what was fed shows as it is.
std::string letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

// A byte 26 in the last place of a block, after 127 letters, needs one read; after 128 letters it
// is the first byte of the second block and needs two. A short read does not count as the end: 300
// bytes come as 128, 128, 44 and then an empty read, four in all.
TEST(Streaming, StopsAtTheFirstByte26AndReadsNothingBehindIt) {
  struct {
    std::string bytes;
    std::size_t fed;
    std::size_t reads;  // each of 128 bytes
  } cases[] = {
      {"", 0, 1},
      {"\x1a"
       "abc",
       0, 1},
      {"abcd\x1a"
       "efgh",
       4, 1},
      {letters(4) + "\x1a" + letters(295), 4, 1},
      {letters(127) + "\x1a" + letters(50), 127, 1},
      {letters(128) + "\x1a" + letters(50), 128, 2},
      {letters(200) + "\x1a\x1a" + letters(50), 200, 2},
      {letters(256), 256, 3},  // the third read finds the end
      {letters(300), 300, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes, " << c.fed << " fed");
    Harness h;
    h.environment.add("F.ANS", c.bytes);
    ASSERT_EQ(h.run({"F.ANS"}), 0);
    // Compares the number of reads and the size of each at once; a read behind byte 26 would add
    // an element.
    EXPECT_EQ(h.environment.read_sizes, std::vector<std::size_t>(c.reads, 128));
    for (std::size_t i = 0; i < c.fed; ++i)
      ASSERT_EQ(h.console.cell(static_cast<int>(i % 80), static_cast<int>(i / 80)).glyph,
                static_cast<std::uint8_t>(c.bytes[i]));
    // The cursor gives the number of bytes fed even where the cells are blank: 300 letters leave
    // it at column 61 of row 4.
    EXPECT_EQ(h.console.where_x(), c.fed % 80 + 1);
    EXPECT_EQ(h.console.where_y(), c.fed / 80 + 1);
    EXPECT_EQ(h.environment.closes, 1);
    EXPECT_EQ(h.keys.reads, 1);
  }
}

TEST(Streaming, HandsOnEveryOtherByteUnchanged) {
  // NUL, CR, LF, TAB and ESC as the interpreter would get them one by one,
  // across block boundaries and ending inside a sequence.
  std::string bytes = "A\0B\rC\nD\tE\x1b[1;31mF\x1b[2;3HG\r\n\n\x1b[44mH";
  bytes.push_back('\0');
  bytes += letters(100) + "\x1b[5;" + letters(30) + "\x1b[7m\x1b[s\x1b[10;70HI\x1b[u\tJ\x1b[3";
  // The prefixes move the same bytes against the 128-byte blocks, to offset 125 or 127, so that
  // different places fall on a boundary. The 127 line feeds also put the cursor on the bottom row
  // first, where further ones scroll.
  struct {
    std::string bytes;
  } cases[] = {{bytes}, {letters(125) + bytes}, {std::string(127, '\n') + bytes}};
  for (const auto& c : cases) {
    Harness h;
    h.environment.add("F.ANS", c.bytes);
    ASSERT_EQ(h.run({"F.ANS"}), 0);
    // The reference screen gets the bytes directly from the test, without the viewer or its
    // blocks, so a difference comes from the path through the viewer.
    testing::Screen expected;
    expected.feed(c.bytes);
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        ASSERT_EQ(h.console.cell(col, row), expected.console.cell(col, row)) << row << "," << col;
    EXPECT_EQ(h.console.where_x(), expected.x());
    EXPECT_EQ(h.console.where_y(), expected.y());
    EXPECT_EQ(h.console.attr(), expected.console.attr());
  }
}

// With a ready input, changes may stay buffered between reads. With one that could block, they
// must be flushed before each read, or the user would face an old picture while the viewer waits.
TEST(Streaming, ShowsWhatArrivedBeforeEveryReadThatWouldBlock) {
  struct {
    bool ready;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ready ? "regular file" : "slow input");
    Harness h;
    auto& file = h.environment.add("F.ANS", letters(300));
    file.ready = c.ready;
    int unshown_at_blocking_read = 0;
    // The hook runs at the start of read_input, before any byte is handed over, so it sees what is
    // still unshown at that moment. Both places count: cells the display has not been given, and
    // cells it holds but has not flushed.
    h.environment.on_read = [&] {
      if (!c.ready && (h.display.buffered || h.console.any_dirty())) ++unshown_at_blocking_read;
    };
    ASSERT_EQ(h.run({"F.ANS"}), 0);
    EXPECT_EQ(unshown_at_blocking_read, 0);
    // Each block reaches the display as it is read, not only at the end.
    EXPECT_EQ(h.display.updates_with_changes, 3);
    // Holds for the ready input as well: what is left in the buffer is flushed by the time the run
    // ends.
    EXPECT_FALSE(h.display.buffered);
  }
}

// The long script ends at its eighth value, 13, and leaves the 'x' unread. Neither 10 nor 27 ends
// the wait, nor does a 0 with the code after it, unless that code is 13.
TEST(Wait, EndsOnlyOn13) {
  struct {
    std::initializer_list<int> keys;
    int reads;
  } cases[] = {
      {{13}, 1},
      {{'a', 27, 10, 0, 72, 0, 80, 13, 'x'}, 8},
      {{0, 13}, 2},  // a key code of 13 ends it as well
      {{0, 59, ' ', 13}, 4},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    h.environment.add("A.ANS", "A");
    // Taken before the run so that the one letter of the picture accounts for the whole movement
    // of the cursor; an echoed key would add to it.
    const int x = h.console.where_x();
    EXPECT_EQ(h.run({"/T", "A.ANS"}), 0);
    EXPECT_EQ(h.keys.reads, c.reads);
    // Under /T the deletion follows the wait, so exactly one attempt shows that the 13 was taken
    // as the confirmation.
    EXPECT_EQ(h.environment.deleted.size(), 1u);
    EXPECT_EQ(h.console.where_x(), x + 1);  // nothing written during the wait
    EXPECT_EQ(h.text(1), "");
  }
}

// Line input must begin before the first read and end after the last one. The second read is the
// one that finds the end of the input.
TEST(Streaming, AnInputThatIsTheKeyboardIsReadInLineMode) {
  // However the keyboard's terminal is reached: as standard input, or named
  // as the file.
  struct {
    std::vector<std::string> arguments;
    bool keyboard;
    const char* events;
  } cases[] = {
      {{"/T"}, true, "begin;read;read;end;flush;"},
      {{"/dev/tty"}, true, "begin;read;read;end;flush;"},
      {{"/T"}, false, "read;read;flush;"},
      {{"typed.txt"}, false, "read;read;flush;"},
  };
  for (const auto& c : cases) {
    // /T as the last argument means that no file was named, so the input is filed under the empty
    // name.
    const std::string name = c.arguments.back() == "/T" ? "" : c.arguments.back();
    SCOPED_TRACE(::testing::Message() << "[" << name << "]" << (c.keyboard ? ", the keyboard" : ""));
    Harness h;
    h.environment.add(name, "typed\r\n").keyboard = c.keyboard;
    h.environment.on_read = [&] { h.events += "read;"; };
    h.run(c.arguments);
    // Only the beginning of the log is compared; events after the first flush are left open.
    EXPECT_EQ(h.events.substr(0, std::strlen(c.events)), c.events);
    EXPECT_EQ(h.text(0), "typed");
  }
}

// The status is the error number itself, and a failed close is reported in the same words as a
// failed read. Either one ends the run before the wait, so the file is never confirmed for
// deletion.
TEST(Failures, AReadOrCloseErrorEndsWithItsNumberAndDeletesNothing) {
  struct {
    int good_reads;
    int read_error;
    int close_error;
    const char* name;
    const char* message;
  } cases[] = {
      {0, EIO, 0, "A.ANS", "Runtime error 5 reading A.ANS: Input/output error\n"},
      {1, EIO, 0, "A.ANS", "Runtime error 5 reading A.ANS: Input/output error\n"},
      {0, EISDIR, 0, "", "Runtime error 21 reading standard input: Is a directory\n"},
      {0, 0, EIO, "A.ANS", "Runtime error 5 reading A.ANS: Input/output error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Harness h;
    auto& file = h.environment.add(c.name, letters(200));
    file.good_reads = c.good_reads;
    file.read_error = c.read_error;
    file.close_error = c.close_error;
    // An empty name stands for standard input, which is reached by /T without a file.
    const int status =
        h.run(c.name[0] ? std::vector<std::string>{"/T", c.name} : std::vector<std::string>{"/T"});
    EXPECT_EQ(status, c.read_error ? c.read_error : c.close_error);
    EXPECT_EQ(h.errors.str(), c.message);
    EXPECT_TRUE(h.environment.deleted.empty());
    EXPECT_EQ(h.keys.reads, 0);
    // The picture as far as it got reaches the screen before the terminal
    // is given back, and stays.
    const std::size_t shown = c.close_error ? 200 : 128 * static_cast<std::size_t>(c.good_reads);
    if (shown > 0) {
      EXPECT_EQ(h.events, "flush;restore;");
      EXPECT_EQ(h.text(0), letters(80));
    } else {
      // With nothing drawn the display has nothing to flush, so the terminal is restored at once.
      EXPECT_EQ(h.events, "restore;");
    }
    // Turns the cursor, counted from 1, back into a number of bytes: 128 letters leave it at
    // column 49 of row 2, and 49 + 80 - 1 is 128.
    EXPECT_EQ(static_cast<std::size_t>(h.console.where_x() + 80 * (h.console.where_y() - 1) - 1), shown);
  }
}

// The open itself succeeds here and the directory is recognised by its identity. It is therefore
// closed once without any read, and the user sees the same screen as for a missing file.
TEST(Failures, ADirectoryNamedAsTheFileGivesTheOpenFailureScreen) {
  Harness h;
  h.environment.add("ARTS", "").identity.kind = FileKind::Directory;
  EXPECT_EQ(h.run({"/T", "ARTS"}), 1);
  EXPECT_EQ(h.text(1), "Glimvora: There has been a problem trying to open ARTS.");
  EXPECT_EQ(h.environment.read_sizes.size(), 0u);
  EXPECT_EQ(h.environment.closes, 1);
  EXPECT_EQ(h.keys.reads, 0);
  EXPECT_TRUE(h.environment.deleted.empty());
}

// The name is identified again before the deletion and must still be the regular file that was
// opened. Each case breaks one part of that, except the refused deletion, which passes the check
// and fails in the attempt itself.
TEST(Failures, DeleteModeDeletesOnlyTheRegularFileThatWasShown) {
  // What happens to the name between the close and the deletion.
  enum class Change { None, Gone, Swapped, SwappedForDirectory, ReadOnlyDirectory, NameIsALink };
  struct {
    const char* what;
    FileKind kind;
    Change change;
    bool delete_tried;
    int status;
    const char* message;
  } cases[] = {
      {"regular file", FileKind::Regular, Change::None, true, 0, ""},
      {"FIFO or device", FileKind::Other, Change::None, false, 1,
       "glimvora: A.ANS not deleted: it is not a regular file\n"},
      {"removed during the wait", FileKind::Regular, Change::Gone, false, 1,
       "glimvora: cannot delete A.ANS: No such file or directory\n"},
      {"another file put in its place", FileKind::Regular, Change::Swapped, false, 1,
       "glimvora: A.ANS not deleted: it is no longer the file that was shown\n"},
      {"a directory put in its place", FileKind::Regular, Change::SwappedForDirectory, false, 1,
       "glimvora: A.ANS not deleted: it is no longer the file that was shown\n"},
      {"deletion refused", FileKind::Regular, Change::ReadOnlyDirectory, true, 1,
       "glimvora: cannot delete A.ANS: Permission denied\n"},
      // /dev/stdin, or any link to the file: the name is not the file.
      {"the name a symbolic link to the file", FileKind::Regular, Change::NameIsALink, false, 1,
       "glimvora: A.ANS not deleted: it is a symbolic link\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.environment.add("A.ANS", "A").identity.kind = c.kind;
    // The close comes after the last read and before the deletion, so a change made here cannot
    // affect the picture, only the later check.
    h.environment.on_close = [&] {
      switch (c.change) {
        case Change::None: break;
        case Change::Gone: h.environment.files.erase("A.ANS"); break;
        // Adding the same name again gives it a new inode, which is how the swap is noticed.
        case Change::Swapped: h.environment.add("A.ANS", "B"); break;
        // The inode is kept on purpose: only the kind differs, so comparing device and inode alone
        // would let the directory through.
        case Change::SwappedForDirectory: {
          const auto inode = h.environment.files["A.ANS"].identity.inode;
          h.environment.files["A.ANS"].identity = {FileKind::Directory, 1, inode};
          break;
        }
        // The identity stays the same, so the attempt is made and its error becomes the message.
        case Change::ReadOnlyDirectory: h.environment.files["A.ANS"].delete_error = EACCES; break;
        // The name is then identified as a link with an inode of its own, though the file behind
        // it is unchanged.
        case Change::NameIsALink: h.environment.files["A.ANS"].link = true; break;
      }
    };
    EXPECT_EQ(h.run({"/T", "A.ANS"}), c.status);
    // Counts attempts, not successes, so the refused deletion gives 1 and the cases stopped by the
    // check give 0.
    EXPECT_EQ(h.environment.deleted.size(), c.delete_tried ? 1u : 0u);
    EXPECT_EQ(h.errors.str(), c.message);
    // A message comes after the picture is shown and the terminal given back.
    EXPECT_EQ(h.events, c.status ? "flush;restore;" : "flush;");
  }
}

// The end of the keyboard ends the wait but does not confirm anything. That is a failure only
// where a named file was to be deleted; a plain view and standard input still return 0.
TEST(Failures, WithoutAKeyboardTheWaitEndsAndNothingIsDeleted) {
  struct {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  } cases[] = {
      {{"A.ANS"}, 0, ""},
      {{"/T", "A.ANS"}, 1, "glimvora: A.ANS not deleted: there is no keyboard to confirm it with Enter\n"},
      {{"/T"}, 0, ""},  // standard input: there was nothing to delete
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.size());
    Harness h({'a', 0, 72});  // then the keyboard ends
    h.environment.add("A.ANS", "A");
    h.environment.add("", "S");
    EXPECT_EQ(h.run(c.arguments), c.status);
    // Three scripted values and the read that finds the keyboard gone.
    EXPECT_EQ(h.keys.reads, 4);
    EXPECT_TRUE(h.environment.deleted.empty());
    EXPECT_EQ(h.errors.str(), c.message);
    EXPECT_TRUE(h.environment.files.count("A.ANS"));
  }
}

// The exception leaves run itself, so the steps after the flush, the deletion among them, are
// never reached.
TEST(Failures, ALostOutputEndsTheRunBeforeAnyDeletion) {
  Harness h;
  h.environment.add("A.ANS", letters(500));
  h.display.on_flush = [] { throw console::OutputLost{"standard output closed"}; };
  EXPECT_THROW(h.run({"/T", "A.ANS"}), console::OutputLost);
  EXPECT_TRUE(h.environment.deleted.empty());
}

}  // namespace
}  // namespace glimvora::front
