// Files on Windows (run under Wine): sharing, identities, the system's error
// numbers and texts, and deletion only of the file that was checked.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "windows/wide_text.hpp"
#include "windows/windows_environment.hpp"

namespace glimvora::windows {
namespace {

bool on_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// A directory of the test's own under the system's temporary directory.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    dir_ = utf8_from_wide(base) + "glimvora-test-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(wide_from_utf8(dir_).c_str(), nullptr);
  }
  void TearDown() override {
    for (const auto& name : made_) DeleteFileW(wide_from_utf8(name).c_str());
    RemoveDirectoryW(wide_from_utf8(dir_).c_str());
  }
  std::string make(const std::string& name, const std::string& content) {
    const std::string path = dir_ + "\\" + name;
    const HANDLE h =
        CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
    made_.push_back(path);
    return path;
  }
  static bool exists(const std::string& path) {
    return GetFileAttributesW(wide_from_utf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::string read_all(WindowsEnvironment& environment) {
    std::string all;
    std::uint8_t block[128];
    for (long n; (n = environment.read_input(block, sizeof block)) > 0;)
      all.append(reinterpret_cast<char*>(block), static_cast<std::size_t>(n));
    return all;
  }

  std::string dir_;
  std::vector<std::string> made_;
};

TEST_F(WindowsFiles, TheFileIsReadWhileOthersGoOnReadingAndWritingIt) {
  const std::string art = make("ART.ANS", "abc");
  WindowsEnvironment environment;
  ASSERT_EQ(environment.open_input(art.c_str()), 0);
  // Another writer opens it while it is open here.
  const HANDLE writer = CreateFileW(wide_from_utf8(art).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(writer);
  EXPECT_EQ(read_all(environment), "abc");
  EXPECT_EQ(environment.close_input(), 0);

  // And it opens a file that another process holds open for writing.
  const HANDLE held = CreateFileW(wide_from_utf8(art).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(environment.open_input(art.c_str()), 0);
  EXPECT_EQ(environment.close_input(), 0);
  CloseHandle(held);
}

TEST_F(WindowsFiles, OpenFailuresAreTheSystemsErrorNumbersWithItsText) {
  const std::string name_with_umlaut = make("\xc3\x84RT.ANS", "x");  // ÄRT.ANS
  WindowsEnvironment environment;
  const struct {
    const char* what;
    std::string name;
    int error;
  } cases[] = {
      {"a missing file", dir_ + "\\MISSING.ANS", ERROR_FILE_NOT_FOUND},
      {"a missing directory", dir_ + "\\nowhere\\A.ANS", ERROR_PATH_NOT_FOUND},
      {"a directory", dir_, ERROR_ACCESS_DENIED},
      {"a name of whole characters opens exactly", name_with_umlaut, 0},
      {"its look-alike does not", dir_ + "\\ART.ANS", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(environment.open_input(c.name.c_str()), c.error) << c.what;
    if (c.error == 0) environment.close_input();
  }
  const std::string text(environment.error_text(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  EXPECT_NE(text.back(), '.') << text;
}

// Opens the name as the run does, shown and closed again before the wait.
void show(WindowsEnvironment& environment, const std::string& name) {
  ASSERT_EQ(environment.open_input(name.c_str()), 0);
  ASSERT_EQ(environment.close_input(), 0);
}

TEST_F(WindowsFiles, IdentityIsTheVolumeAndFileIndex) {
  const std::string a = make("A.ANS", "a");
  const std::string b = make("B.ANS", "b");
  WindowsEnvironment environment;
  FileIdentity shown, same, other;
  ASSERT_EQ(environment.open_input(a.c_str()), 0);
  ASSERT_EQ(environment.input_identity(shown), 0);
  EXPECT_FALSE(environment.input_is_keyboard());
  environment.close_input();
  ASSERT_EQ(environment.identify_opened_name(same), 0);
  show(environment, b);
  ASSERT_EQ(environment.identify_opened_name(other), 0);
  EXPECT_EQ(shown.kind, FileKind::Regular);
  EXPECT_TRUE(shown.same_file(same));
  EXPECT_FALSE(shown.same_file(other));
}

TEST_F(WindowsFiles, TheFileDeletedIsTheFileChecked) {
  WindowsEnvironment environment;
  FileIdentity checked;
  const std::string plain = make("PLAIN.ANS", "shown");
  show(environment, plain);
  ASSERT_EQ(environment.identify_opened_name(checked), 0);
  EXPECT_EQ(environment.delete_opened_name(), 0);
  EXPECT_FALSE(exists(plain));

  const std::string art = make("ART.ANS", "shown");
  show(environment, art);
  ASSERT_EQ(environment.identify_opened_name(checked), 0);
  // Swapped after the check: the checked file goes, the newcomer stays.
  const std::string moved = dir_ + "\\MOVED.ANS";
  made_.push_back(moved);
  ASSERT_TRUE(MoveFileW(wide_from_utf8(art).c_str(), wide_from_utf8(moved).c_str()));
  make("ART.ANS", "newcomer");
  EXPECT_EQ(environment.delete_opened_name(), 0);
  EXPECT_TRUE(exists(art)) << "the file put in its place was deleted";
  // Wine deletes a file marked for deletion by the name it was opened
  // with, and only while that name is still the file: the renamed one stays
  // there, where Windows deletes it.
  if (!on_wine()) {
    EXPECT_FALSE(exists(moved));
  }

  // A read-only file is not deleted: the system's error.
  const std::string locked = make("LOCKED.ANS", "x");
  show(environment, locked);
  SetFileAttributesW(wide_from_utf8(locked).c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(environment.identify_opened_name(checked), 0);
  EXPECT_EQ(environment.delete_opened_name(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(exists(locked));
  SetFileAttributesW(wide_from_utf8(locked).c_str(), FILE_ATTRIBUTE_NORMAL);

  // A file gone before the check.
  const std::string gone = make("GONE.ANS", "x");
  show(environment, gone);
  DeleteFileW(wide_from_utf8(gone).c_str());
  EXPECT_EQ(environment.identify_opened_name(checked), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace glimvora::windows
