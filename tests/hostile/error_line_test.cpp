// A file's name reaches the terminal raw only in the one error line the
// program writes to standard error; a crafted name must not act there.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "front/harness.hpp"

namespace glimvora::hostile {
namespace {

TEST(ErrorLine, ControlBytesOfANameShowAsQuestionMarks) {
  const struct {
    std::string name;
    std::string shown;
  } names[] = {
      {"\x1b]0;pwned\x07.ans", "?]0;pwned?.ans"},
      {"two\nlines\r.ans", "two?lines?.ans"},
      {"del\x7f.ans", "del?.ans"},
      {"c1\x9b" "6n\xc2\x9d" "0;t\x9c.ans", "c1?6n?0;t?.ans"},
      {"caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xa8.ans", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xa8.ans"},
      {"latin1 caf\xe9.ans", "latin1 caf\xe9.ans"},
  };
  // Every line that names the file: a read error, a refused and a failed
  // deletion.
  const struct {
    const char* what;
    bool delete_mode;
    void (*arrange)(testing::FakeEnvironment::File&);
    std::string line_start;
    std::string line_end;
  } lines[] = {
      {"read error", false, [](testing::FakeEnvironment::File& f) { f.read_error = EIO; },
       "Runtime error 5 reading ", ": Input/output error\n"},
      {"not a regular file", true,
       [](testing::FakeEnvironment::File& f) { f.identity.kind = front::FileKind::Other; }, "glimvora: ",
       " not deleted: it is not a regular file\n"},
      {"deletion fails", true, [](testing::FakeEnvironment::File& f) { f.delete_error = EACCES; },
       "glimvora: cannot delete ", ": Permission denied\n"},
  };
  for (const auto& n : names)
    for (const auto& l : lines) {
      SCOPED_TRACE(::testing::Message() << l.what << ": " << n.shown);
      testing::Harness h;
      l.arrange(h.environment.add(n.name, "art"));
      std::vector<std::string> arguments = {n.name};
      if (l.delete_mode) arguments.insert(arguments.begin(), "/T");
      EXPECT_NE(h.run(arguments), 0);
      EXPECT_EQ(h.errors.str(), l.line_start + n.shown + l.line_end);
      EXPECT_EQ(h.environment.opened, std::vector<std::string>{n.name}) << "the name itself is used whole";
    }
}

}  // namespace
}  // namespace glimvora::hostile
