#include "posix/posix_environment.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace glimvora::posix {
namespace {

// A fresh directory of real files, removed afterwards.
struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/glimvora-env-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string p = path + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string path;
};

TEST(PosixEnvironment, ReadsAFileInBlocksAndTellsWhatItIs) {
  TempDir dir;
  const std::string name = dir.file("A.ANS", std::string(200, 'x'));
  PosixEnvironment env;
  ASSERT_EQ(env.open_input(name), 0);
  FileIdentity shown;
  ASSERT_EQ(env.input_identity(shown), 0);
  EXPECT_EQ(shown.kind, FileKind::Regular);
  EXPECT_TRUE(env.input_ready());
  std::uint8_t block[128];
  EXPECT_EQ(env.read_input(block, sizeof block), 128);
  EXPECT_EQ(env.read_input(block, sizeof block), 72);
  EXPECT_EQ(env.read_input(block, sizeof block), 0);
  EXPECT_EQ(env.close_input(), 0);

  FileIdentity now;
  ASSERT_EQ(env.identify(name, now), 0);
  EXPECT_TRUE(now.same_file(shown));
  // Through a link the name still refers to the same file.
  const std::string link = dir.path + "/link.ANS";
  ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
  ASSERT_EQ(env.identify(link, now), 0);
  EXPECT_TRUE(now.same_file(shown));
  // A file renamed over it is another file.
  ::rename(dir.file("B.ANS", "b").c_str(), name.c_str());
  ASSERT_EQ(env.identify(name, now), 0);
  EXPECT_FALSE(now.same_file(shown));

  EXPECT_EQ(env.delete_file(name), 0);
  EXPECT_EQ(env.identify(name, now), ENOENT);
  EXPECT_EQ(env.delete_file(name), ENOENT);
}

TEST(PosixEnvironment, OpensOnlyWhatExistsAndNamesDirectoriesAsSuch) {
  TempDir dir;
  PosixEnvironment missing;
  EXPECT_EQ(missing.open_input(dir.path + "/MISSING.ANS"), ENOENT);
  struct stat st {};
  EXPECT_NE(::stat((dir.path + "/MISSING.ANS").c_str(), &st), 0);  // never created

  PosixEnvironment directory;
  ASSERT_EQ(directory.open_input(dir.path), 0);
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
  ASSERT_EQ(env.open_input(name), 0);
  EXPECT_FALSE(env.input_ready());
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  EXPECT_TRUE(env.input_ready());
  std::uint8_t block[128];
  EXPECT_EQ(env.read_input(block, sizeof block), 2);
  ::close(fds[1]);
  EXPECT_TRUE(env.input_ready());  // the end is there to be read
  EXPECT_EQ(env.read_input(block, sizeof block), 0);
  EXPECT_EQ(env.close_input(), 0);
  ::close(fds[0]);
}

}  // namespace
}  // namespace glimvora::front
