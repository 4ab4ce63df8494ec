/*
 * Exercises PosixEnvironment on real files, directories, links and pipes. An environment opens one
 * name, tells the identity of what it opened and reads it in blocks; after close_input() it can
 * still look the name up again and delete it, in the directory where the file was opened.
 * Comparing the two identities with same_file() shows whether the name still leads to the file
 * that was read. Most calls return 0 or an errno value, while read_input() returns a byte count, 0
 * at the end, or a negated errno value.
 */
#include "posix/posix_environment.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace glimvora::posix {
namespace {

// A fresh directory of real files, removed afterwards.
struct TempDir {
  // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array and
  // not a literal.
  TempDir() {
    char pattern[] = "/tmp/glimvora-env-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  // A destructor does the removal so that it also happens when a failed ASSERT leaves the test
  // early.
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string p = path + "/" + name;
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is returned. A directory within `name` must already exist.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string path;
};

TEST(PosixEnvironment, ReadsAFileInBlocksAndTellsWhatItIs) {
  TempDir dir;
  const std::string name = dir.file("A.ANS", std::string(200, 'x'));
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(name.c_str()), 0);
  FileIdentity shown;
  ASSERT_EQ(env.input_identity(shown), 0);
  EXPECT_EQ(shown.kind, FileKind::Regular);
  EXPECT_TRUE(env.input_ready());
  std::uint8_t block[128];
  EXPECT_EQ(env.read_input(block, sizeof block), 128);
  // The rest of the 200 bytes: 200 - 128 = 72. Only the read after it tells the end.
  EXPECT_EQ(env.read_input(block, sizeof block), 72);
  EXPECT_EQ(env.read_input(block, sizeof block), 0);
  EXPECT_EQ(env.close_input(), 0);

  FileIdentity now;
  ASSERT_EQ(env.identify_opened_name(now), 0);
  EXPECT_EQ(now.kind, FileKind::Regular);
  EXPECT_TRUE(now.same_file(shown));
  // A file renamed over it is another file.
  ::rename(dir.file("B.ANS", "b").c_str(), name.c_str());
  ASSERT_EQ(env.identify_opened_name(now), 0);
  EXPECT_FALSE(now.same_file(shown));

  // This removes B's file, which now has the name: the deletion does not compare identities
  // itself, so a caller that must spare a replacement has to compare them first.
  EXPECT_EQ(env.delete_opened_name(), 0);
  EXPECT_EQ(env.identify_opened_name(now), ENOENT);
  EXPECT_EQ(env.delete_opened_name(), ENOENT);
}

TEST(PosixEnvironment, TheNameIsLookedAtAgainInTheDirectoryWhereTheFileWasOpened) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir.path + "/sub").c_str(), 0755), 0);
  const std::string name = dir.file("sub/A.ANS", "shown");
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(name.c_str()), 0);
  FileIdentity shown;
  ASSERT_EQ(env.input_identity(shown), 0);
  EXPECT_EQ(env.close_input(), 0);
  // The directory moves away and another takes its name, with a file of the
  // same name in it.
  ASSERT_EQ(::rename((dir.path + "/sub").c_str(), (dir.path + "/moved").c_str()), 0);
  ASSERT_EQ(::mkdir((dir.path + "/sub").c_str(), 0755), 0);
  dir.file("sub/A.ANS", "another");
  FileIdentity now;
  // The lookup has to end at moved/A.ANS, although the path given to open_input() now leads to the
  // second file.
  ASSERT_EQ(env.identify_opened_name(now), 0);
  EXPECT_TRUE(now.same_file(shown));
  EXPECT_EQ(env.delete_opened_name(), 0);
  struct stat st {};
  EXPECT_NE(::stat((dir.path + "/moved/A.ANS").c_str(), &st), 0) << "the file shown was not deleted";
  EXPECT_EQ(::stat(name.c_str(), &st), 0) << "the file now under the name was deleted";
}

TEST(PosixEnvironment, ANameThatIsASymbolicLinkIsSeenAsALink) {
  TempDir dir;
  const std::string target = dir.file("A.ANS", "a");
  const std::string link = dir.path + "/link.ANS";
  ASSERT_EQ(::symlink("A.ANS", link.c_str()), 0);
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(link.c_str()), 0);  // followed to be shown
  FileIdentity shown;
  ASSERT_EQ(env.input_identity(shown), 0);
  EXPECT_EQ(shown.kind, FileKind::Regular);
  FileIdentity now;
  // The lookup stops at the link itself, whereas the opening followed it. The differing kinds let
  // a caller see that the name is not the file it showed.
  ASSERT_EQ(env.identify_opened_name(now), 0);
  EXPECT_EQ(now.kind, FileKind::Link);
}

TEST(PosixEnvironment, NamesOfEveryShapeOpenAsAWholePathWould) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir.path + "/sub").c_str(), 0755), 0);
  dir.file("A.ANS", "a");
  struct {
    std::string name;
    int error;
    // Compared only in the rows that open; in the failing ones it is a filler.
    FileKind kind;
  } cases[] = {
      {dir.path + "/A.ANS", 0, FileKind::Regular},
      {dir.path + "//A.ANS", 0, FileKind::Regular},
      {dir.path + "/sub/../A.ANS", 0, FileKind::Regular},
      {dir.path + "/sub/", 0, FileKind::Directory},
      {dir.path + "/sub/..", 0, FileKind::Directory},
      {"/", 0, FileKind::Directory},
      {dir.path + "/A.ANS/", ENOTDIR, FileKind::Other},
      {dir.path + "/missing/A.ANS", ENOENT, FileKind::Other},
      {dir.path + "/A.ANS/B.ANS", ENOTDIR, FileKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PosixEnvironment env;
    // A trailing slash demands a directory, so "sub/" opens and "A.ANS/" gives ENOTDIR. "/" and
    // "sub/.." end in no ordinary file name, which matters to code that splits a path into
    // directory and last part.
    ASSERT_EQ(env.open_input(c.name.c_str()), c.error);
    if (c.error != 0) continue;
    FileIdentity identity;
    ASSERT_EQ(env.input_identity(identity), 0);
    EXPECT_EQ(identity.kind, c.kind);
  }
}

TEST(PosixEnvironment, OpensOnlyWhatExistsAndNamesDirectoriesAsSuch) {
  TempDir dir;
  const std::string name = dir.path + "/MISSING.ANS";
  PosixEnvironment missing;
  EXPECT_EQ(missing.open_input(name.c_str()), ENOENT);
  struct stat st {};
  EXPECT_NE(::stat(name.c_str(), &st), 0);  // never created

  PosixEnvironment directory;
  // Opening a directory succeeds, so a caller learns from the kind, or from the failing read
  // below, that there is nothing to show.
  ASSERT_EQ(directory.open_input(dir.path.c_str()), 0);
  FileIdentity identity;
  ASSERT_EQ(directory.input_identity(identity), 0);
  EXPECT_EQ(identity.kind, FileKind::Directory);
  std::uint8_t block[128];
  EXPECT_EQ(directory.read_input(block, sizeof block), -EISDIR);
}

TEST(PosixEnvironment, APipeWithNothingInItWouldBlock) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string name = "/dev/fd/" + std::to_string(fds[0]);
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(name.c_str()), 0);
  // fds[1] is still open, so an empty pipe means that more may come, not that the input has ended.
  EXPECT_FALSE(env.input_ready());
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  EXPECT_TRUE(env.input_ready());
  std::uint8_t block[128];
  // A read returns what is there, 2 bytes of the 128 asked for, and does not wait to fill the
  // block. A short count is therefore no sign of the end.
  EXPECT_EQ(env.read_input(block, sizeof block), 2);
  ::close(fds[1]);
  EXPECT_TRUE(env.input_ready());  // the end is there to be read
  EXPECT_EQ(env.read_input(block, sizeof block), 0);
  EXPECT_EQ(env.close_input(), 0);
  ::close(fds[0]);
}

TEST(PosixEnvironment, StandardInputLeftNonBlockingIsWaitedForNotAFailedRead) {
  // The shell may leave O_NONBLOCK set on a pipe or a terminal: an empty
  // input then says EAGAIN, which is not the end and not an error.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  // dup2 replaces standard input for the whole process, so the old one is kept here to be put back
  // for the tests that follow.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_EQ(::dup2(fds[0], STDIN_FILENO), STDIN_FILENO);
  ::close(fds[0]);
  ASSERT_EQ(::write(fds[1], "first ", 6), 6);
  // The first six bytes are already in the pipe, so the first read returns at once. The pause lets
  // the second read meet an empty pipe whose write end is still open, the case that gives EAGAIN;
  // closing that end then gives the third read its end of input.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    [[maybe_unused]] const auto n = ::write(fds[1], "second", 6);
    ::close(fds[1]);
  });
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(""), 0);
  std::uint8_t block[128];
  EXPECT_EQ(env.read_input(block, sizeof block), 6);
  EXPECT_EQ(env.read_input(block, sizeof block), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "second");
  EXPECT_EQ(env.read_input(block, sizeof block), 0);
  writer.join();
  EXPECT_EQ(env.close_input(), 0);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

// The flags of this process's descriptor open on `path`, or -1.
int open_flags(const std::string& path) {
  // The first match among descriptors 0 to 255 is taken. `path` must be spelled as the kernel
  // reports it, absolute and with links resolved.
  for (int fd = 0; fd < 256; ++fd) {
    char target[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    // Numbers that are not open make readlink fail and are passed over. readlink adds no NUL, so
    // the target is built from its length.
    if (n <= 0 || std::string(target, static_cast<std::size_t>(n)) != path) continue;
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    for (std::string key; info >> key;)
      if (key == "flags:") {
        std::string octal;
        info >> octal;
        // The kernel prints the flags in octal: 0100000 stands for 32768.
        return static_cast<int>(std::stol(octal, nullptr, 8));
      }
  }
  return -1;
}

TEST(PosixEnvironment, OpensWithoutUpdatingTheAccessTimeWhereTheSystemAllowsIt) {
  TempDir dir;
  const std::string own = dir.file("A.ANS", "a");
  {
    PosixEnvironment env;
    ASSERT_EQ(env.open_input(own.c_str()), 0);
    EXPECT_NE(open_flags(own) & O_NOATIME, 0) << "the file's own user may open it so";
  }
  // A file of another user refuses O_NOATIME (EPERM): it opens without it.
  // Run as an unprivileged user, in a process of its own.
  const std::string others = "/etc/passwd";
  // Giving up the user's rights cannot be undone, so a child does it. It leaves through _exit in
  // each branch, which keeps it from running the destructor of `dir` or the rest of the tests.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first, since a process that is no longer root may not change its group
    // freely.
    if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
      ::_exit(2);
    struct stat st {};
    // Were the file the child's own, O_NOATIME would be allowed and the fallback would not be
    // tried.
    if (::stat(others.c_str(), &st) != 0 || st.st_uid == ::geteuid()) ::_exit(3);
    PosixEnvironment env;
    if (env.open_input(others.c_str()) != 0) ::_exit(4);
    ::_exit(open_flags(others) >= 0 && (open_flags(others) & O_NOATIME) == 0 ? 0 : 5);
  }
  int raw = 0;
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(WIFEXITED(raw));
  if (WEXITSTATUS(raw) == 2 || WEXITSTATUS(raw) == 3) GTEST_SKIP() << "no file of another user to open here";
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "4: the open failed; 5: opened with O_NOATIME";
}

}  // namespace
}  // namespace glimvora::posix
