// Delete mode against a directory on the path swapped for a link to another
// directory while the deletion runs (renameat2 with RENAME_EXCHANGE in a
// tight loop): the deletion must stay in the directory that held the file
// when it was opened, try after try.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "front/harness.hpp"
#include "front/viewer.hpp"
#include "posix/posix_environment.hpp"
#include "support/directory_swapper.hpp"

namespace glimvora::posix {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Enter, once the exchanges are in full swing.
class EnterWhileSwapping final : public console::KeySource {
 public:
  explicit EnterWhileSwapping(testing::DirectorySwapper& swapper) : swapper_(swapper) {}
  int read_key() override {
    swapper_.start();
    swapper_.await_swaps(20);
    return 13;
  }

 private:
  testing::DirectorySwapper& swapper_;
};

TEST(DeletionRace, ADirectorySwappedOnThePathNeverRedirectsTheDeletion) {
  char pattern[] = "/tmp/glimvora-race-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  ASSERT_EQ(::mkdir((dir + "/up").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir + "/victimdir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("victimdir", (dir + "/swap").c_str()), 0);
  if (const std::string why = testing::DirectorySwapper::unavailable(dir); !why.empty()) GTEST_SKIP() << why;

  testing::DirectorySwapper swapper(dir);
  const std::string shown = dir + "/up/ART.ANS";
  const std::string victim = dir + "/victimdir/ART.ANS";
  constexpr int tries = 300;
  int wrong = 0;
  int i = 0;
  for (; i < tries && wrong < 5; ++i) {
    write_file(shown, "UP");
    write_file(victim, "VICTIM");
    std::string events;
    testing::FakeTerminal terminal(events);
    testing::BufferingDisplay display(events);
    EnterWhileSwapping keys(swapper);
    console::Console console({}, display, keys);
    PosixEnvironment environment;
    testing::RecordedErrors errors;
    front::Viewer viewer(console, environment, terminal, errors);
    const char* arguments[] = {"/T", shown.c_str()};
    const int status = viewer.run(arguments);
    swapper.stop();
    // The file shown is gone and the other one stays, every time.
    const bool right = status == 0 && console.cell(0, 0).glyph == 'U' && !exists(shown) && exists(victim);
    if (!right) {
      ++wrong;
      ADD_FAILURE() << "try " << i << ": status " << status << ", shown file "
                    << (exists(shown) ? "kept" : "deleted") << ", other file "
                    << (exists(victim) ? "kept" : "deleted") << "; " << errors.str();
    }
  }
  EXPECT_GE(swapper.swaps(), 20L * i) << "the directories were not swapped during the deletions";
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace glimvora::posix
