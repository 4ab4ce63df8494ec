// The program as users run it: statuses, one-line errors, warnings, --info,
// standard input, and output that is whole or not there at all.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "render_support.hpp"

namespace glimvora::render {
namespace {

using testing::run_renderer;
using testing::run_shell;

// Status 1 is for files that cannot be used, 2 for a bad command line, and only the latter adds
// the hint about --help. In the last case the shell's printf puts a real ESC byte (octal 033) into
// the name; the message must show it as "?", or a terminal would act on the sequence.
TEST(Program, ErrorsAreOneLineAndAStatus) {
  testing::TempDir dir;
  dir.write("art.ans", "art");
  // Used both as input and as output, because a directory has to be refused in either place with
  // its own message.
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    const char* arguments;
    int status;
    std::string err;
  } cases[] = {
      {"missing.ans", 1, "glimvora-render: cannot open missing.ans: No such file or directory\n"},
      {"folder", 1, "glimvora-render: folder: is a directory\n"},
      {"-o nowhere/x.txt art.ans", 1,
       "glimvora-render: cannot write nowhere/x.txt: No such file or directory\n"},
      {"-o folder -f text art.ans", 1, "glimvora-render: cannot write folder: it is a directory\n"},
      {"--font art.ans -o x.png art.ans", 1, "glimvora-render: art.ans: not a PSF font\n"},
      {"--font missing.psf -o x.png art.ans", 1,
       "glimvora-render: cannot read font missing.psf: No such file or directory\n"},
      {"--bogus art.ans", 2,
       "glimvora-render: unknown option --bogus\nTry 'glimvora-render --help' for more.\n"},
      {"\"$(printf 'bad\\033[2Jname.ans')\"", 1,
       "glimvora-render: cannot open bad?[2Jname.ans: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const auto r = run_renderer(dir.path(), c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments;
    EXPECT_EQ(r.err, c.err) << c.arguments;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
  // Nothing was left behind by the failures: no part files, no outputs.
  EXPECT_EQ(testing::names_in(dir.path()), (std::vector<std::string>{"art.ans", "folder"}));
}

TEST(Program, AFailedWriteLeavesNothingUnderTheName) {
  testing::TempDir dir;
  dir.write("art.ans", "art");
  // Each write to /dev/full fails with ENOSPC. This redirection is inside the braces run_shell
  // adds, so it overrides the outer one for standard output, while standard error is still
  // captured.
  const auto full = run_shell(dir.path(), testing::renderer() + " -f text art.ans >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "glimvora-render: cannot write standard output: No space left on device\n");
  // A file-size limit cuts the write of a larger picture short: the file of
  // before stays as it was, and the part file goes.
  std::string big;
  // 2000 rows of 79 marks are 158,000 characters before any markup. The limit of 64 blocks below
  // is at most 65,536 bytes, whether the shell counts in 512 or 1024, so the write is sure to be
  // cut short.
  for (int i = 0; i < 2000; ++i)
    big += "\x1b[3" + std::to_string(i % 8) + "m" + std::string(79, '#') + "\r\n";
  dir.write("big.ans", big);
  dir.write("big.html", "before");
  // The renderer inherits the limit from the shell. Writing past it raises SIGXFSZ, which by
  // default kills the process, so status 1 with a message shows that the renderer got the error
  // from the write itself and could clean up.
  const auto limited = run_shell(dir.path(), "ulimit -f 64; " + testing::renderer() + " -o big.html big.ans");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "glimvora-render: cannot write big.html: File too large\n");
  EXPECT_EQ(testing::read_file(dir.file("big.html")), "before");
  EXPECT_EQ(testing::names_in(dir.path()), (std::vector<std::string>{"art.ans", "big.ans", "big.html"}));
}

TEST(Program, ADeviceOrFifoIsWrittenInPlaceAndALinkFollowed) {
  testing::TempDir dir;
  dir.write("art.ans", "art");
  // A FIFO (as /dev/null would be) stays a FIFO: the picture goes through it.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  // Opening a FIFO waits for the other end, so the reader starts first, in the background. The
  // timeout keeps the test from hanging if the pipe is never opened for writing, and wait lets cat
  // finish "got" before it is read.
  const auto fifo = run_shell(
      dir.path(), "timeout 10 cat pipe > got & " + testing::renderer() + " -f text -o pipe art.ans; wait");
  EXPECT_EQ(fifo.status, 0) << fifo.err;
  // Renaming a finished part file over the name would have left a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
  EXPECT_EQ(testing::read_file(dir.file("got")), "art\n");
  // Through a link, the file it names is replaced and the link stays.
  dir.write("real.txt", "before");
  std::filesystem::create_directory(dir.file("sub"));
  // The target is relative to sub, where the link lies. Resolved from the working directory
  // instead, ../real.txt would point outside the test's directory.
  std::filesystem::create_symlink("../real.txt", dir.file("sub/link.txt"));
  const auto link = run_renderer(dir.path(), "-o sub/link.txt art.ans");
  EXPECT_EQ(link.status, 0) << link.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("sub/link.txt")));
  EXPECT_EQ(testing::read_file(dir.file("real.txt")), "art\n");
  EXPECT_EQ(testing::names_in(dir.file("sub")), (std::vector<std::string>{"link.txt"}));
}

TEST(Program, ASignalLeavesNoPartFileBehind) {
  testing::TempDir dir;
  // Thousands of rows at eight times the size: seconds of work, stopped
  // once its first part file is there.
  std::string art;
  // 3000 rows of 16 pixels at scale 8 are 384,000 pixels, far over the height limit for one image,
  // so the run needs --split.
  for (int i = 0; i < 3000; ++i) art += "\x1b[44m \x1b[0mrow\r\n";
  dir.write("tall.ans", art);
  // The loop polls up to 500 times, 10 ms apart, for a name ending in "part"; ls -a includes dot
  // files.
  const auto r = run_shell(
      dir.path(),
      testing::renderer() +
          " --scale 8 --split -o tall.png tall.ans & pid=$!\n"
          "i=0; while [ $i -lt 500 ] && ! ls -a | grep -q 'part$'; do sleep 0.01; i=$((i+1)); done\n"
          "ls -a | grep -q 'part$' && echo part file seen\n"
          "kill -TERM $pid; wait $pid; echo status $?");
  // The first line proves there was a part file to remove; without it the clean listing below
  // would prove nothing. 143 is 128 + 15, the status wait gives for a process ended by SIGTERM.
  EXPECT_EQ(r.out, "part file seen\nstatus 143\n") << r.err;
  EXPECT_EQ(testing::names_in(dir.path()), (std::vector<std::string>{"tall.ans"}));
}

TEST(Program, StandardInputPipedOrRedirected) {
  testing::TempDir dir;
  testing::SauceFields sauce;
  sauce.flags = 1;  // iCE
  // Byte 1Ah ends the picture, so the record behind it must not appear in the text, though its
  // flags still choose the colours.
  dir.write("art.ans", "\x1b[5;44mX\x1b[0m\r\nline 2\x1a" + sauce.record());
  // The entry ending in "| cat" is only a marker: the loop replaces it with cat piped into the
  // renderer, giving an input that cannot seek.
  for (const char* command : {" -f text < art.ans", " -f text - < art.ans", " -f text < art.ans | cat"}) {
    const std::string line = std::string(command).ends_with("| cat")
                                 ? "cat art.ans | " + testing::renderer() + " -f text"
                                 : testing::renderer() + command;
    const auto r = run_shell(dir.path(), line);
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    EXPECT_EQ(r.out, "X\nline 2\n") << command;
  }
  // Standard input read from where it stands in its file, not its start.
  dir.write("lines.ans", "first\r\nsecond");
  // The shell's read takes the first line and leaves the shared file offset just after it. Seeking
  // to 0 would bring "first" back into the output.
  const auto after =
      run_shell(dir.path(), "{ read -r skip; " + testing::renderer() + " -f text; } < lines.ans");
  EXPECT_EQ(after.out, "second\n") << after.err;
  // The SAUCE record at the end of a pipe is read too: iCE colours.
  const auto piped = run_shell(dir.path(), "cat art.ans | " + testing::renderer());
  // rfind from position 0 matches only at the start, so this tests a prefix. The X has bit 7 set
  // on blue (5;44), and with iCE colours that becomes the bright blue 85,85,255.
  EXPECT_EQ(piped.out.rfind("\x1b[38;2;170;170;170;48;2;85;85;255mX", 0), 0u) << piped.out;
  // The option overrides the record's flag: the same cell keeps plain blue, 0,0,170, and blinks
  // through code 5.
  const auto blink = run_shell(dir.path(), "cat art.ans | " + testing::renderer() + " --blink");
  EXPECT_EQ(blink.out.rfind("\x1b[38;2;170;170;170;48;2;0;0;170;5mX", 0), 0u) << blink.out;
}

TEST(Program, InfoAndWarnings) {
  testing::TempDir dir;
  testing::SauceFields sauce;
  sauce.title = "Sunset";
  sauce.comments = {"by the sea"};
  dir.write("sauce.ans", "art\x1a" + sauce.record());
  dir.write("plain.ans", "art");
  // record() builds its bytes when called, so sauce.ans keeps the good date and only broken.ans
  // gets this one.
  sauce.date = "bad date";
  dir.write("broken.ans", "art\x1a" + sauce.record());

  const auto info = run_renderer(dir.path(), "--info sauce.ans");
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(
      info.out,
      "title: Sunset\nauthor: Author\ngroup: Group\ndate: 1996-05-04\ndata type: 1\nfile type: 1\n"
      "width: 80\nheight: 25\nflags: 0\nice colours: no\nfont: IBM VGA\ncomments: 1\ncomment: by the sea\n");
  EXPECT_EQ(info.err, "");
  const auto none = run_renderer(dir.path(), "--info plain.ans");
  EXPECT_EQ(none.out, "no SAUCE record\n");
  EXPECT_EQ(none.err, "");

  // A bad record costs a warning, not the picture: the art is still written and the status stays
  // 0.
  const auto broken = run_renderer(dir.path(), "-f text broken.ans");
  EXPECT_EQ(broken.status, 0);
  EXPECT_EQ(broken.out, "art\n");
  EXPECT_EQ(broken.err, "glimvora-render: broken.ans: the SAUCE record has a bad date; it is ignored\n");

  const auto help = run_renderer(dir.path(), "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: glimvora-render [OPTION]... [FILE]\n", 0), 0u);
  EXPECT_EQ(run_renderer(dir.path(), "--version").out, "glimvora-render 1.0\n");
}

TEST(Program, NoProgressBarWhenStandardErrorIsNoTerminal) {
  testing::TempDir dir;
  std::string big;
  // Each row is 10 bytes, so the file is 2,000,000 bytes, enough work for a progress bar to show
  // itself. run_shell sends standard error to a file, so not a byte of one may appear there.
  for (int i = 0; i < 200000; ++i) big += "\x1b[3" + std::to_string(i % 8) + "mrow\r\n";
  dir.write("big.ans", big);
  const auto r = run_renderer(dir.path(), "-o big.txt big.ans");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace glimvora::render
