// A file's name reaches the terminal raw only in the one error line the
// program writes to standard error; a crafted name must not act there.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "front/harness.hpp"

namespace glimvora::hostile {
namespace {

TEST(ErrorLine, ControlBytesOfANameShowAsQuestionMarks) {
  // How each name shows where the lines are read as UTF-8, and in another
  // character set (Latin-1, say), where every byte 0x80-0x9F is a control.
  const struct {
    std::string name;
    std::string utf8;
    std::string other;
  } names[] = {
      {"\x1b]0;pwned\x07.ans", "?]0;pwned?.ans", "?]0;pwned?.ans"},
      {"two\nlines\r.ans", "two?lines?.ans", "two?lines?.ans"},
      {"del\x7f.ans", "del?.ans", "del?.ans"},
      {"c1\x9b"
       "6n\xc2\x9d"
       "0;t\x9c.ans",
       "c1?6n?0;t?.ans", "c1?6n\xc2?0;t?.ans"},
      {"caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xa8.ans", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x8e\xa8.ans",
       "caf\xc3\xa9 \xe2?? \xf0??\xa8.ans"},
      {"latin1 caf\xe9.ans", "latin1 caf?.ans", "latin1 caf\xe9.ans"},
      // A lead byte whose second byte is out of its range carries nothing along.
      {"a\xe0\x9b"
       "2J",
       "a??2J", "a\xe0?2J"},
      {"\xc3\x9d"
       "0;T\x07",
       "\xc3\x9d"
       "0;T?",
       "\xc3?0;T?"},  // U+00DD in UTF-8; OSC in Latin-1
      // The exact ranges after E0, ED, F0, F4; overlong forms, surrogates,
      // beyond U+10FFFF, bytes no sequence begins with.
      {"\xe0\xa0\x80 \xe0\x9f\xbf", "\xe0\xa0\x80 ???", "\xe0\xa0? \xe0?\xbf"},
      {"\xed\x9f\xbf \xed\xa0\x80", "\xed\x9f\xbf ???", "\xed?\xbf \xed\xa0?"},
      {"\xf0\x90\x80\x80 \xf0\x8f\xbf\xbf", "\xf0\x90\x80\x80 ????", "\xf0??? \xf0?\xbf\xbf"},
      {"\xf4\x8f\xbf\xbf \xf4\x90\x80\x80", "\xf4\x8f\xbf\xbf ????", "\xf4?\xbf\xbf \xf4???"},
      {"\xc0\xaf \xc1\xbf \xf5\x80 \xff \xbf", "?? ?? ?? ? ?", "\xc0\xaf \xc1\xbf \xf5? \xff \xbf"},
      {"\xc2\x80\xc2\x9f\xc2\xa0", "??\xc2\xa0", "\xc2?\xc2?\xc2\xa0"},  // U+0080, U+009F; U+00A0 stays
      {"cut \xe2\x96", "cut ??", "cut \xe2?"},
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
       [](testing::FakeEnvironment::File& f) { f.identity.kind = front::FileKind::Other; },
       "glimvora: ", " not deleted: it is not a regular file\n"},
      {"deletion fails", true, [](testing::FakeEnvironment::File& f) { f.delete_error = EACCES; },
       "glimvora: cannot delete ", ": Permission denied\n"},
  };
  for (const auto& n : names)
    for (const auto& l : lines)
      for (const bool utf8 : {true, false}) {
        const std::string& shown = utf8 ? n.utf8 : n.other;
        SCOPED_TRACE(::testing::Message() << l.what << (utf8 ? ", UTF-8: " : ", other: ") << shown);
        testing::Harness h;
        h.environment.utf8 = utf8;
        l.arrange(h.environment.add(n.name, "art"));
        std::vector<std::string> arguments = {n.name};
        if (l.delete_mode) arguments.insert(arguments.begin(), "/T");
        EXPECT_NE(h.run(arguments), 0);
        EXPECT_EQ(h.errors.str(), l.line_start + shown + l.line_end);
        EXPECT_EQ(h.environment.opened, std::vector<std::string>{n.name}) << "the name itself is used whole";
      }
}

}  // namespace
}  // namespace glimvora::hostile
