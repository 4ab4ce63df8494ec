// The splitting of the Windows command line, on every platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/command_line.hpp"

namespace glimvora::windows {
namespace {

using Words = std::vector<std::string>;

// A quote switches quoting on or off without ending the word, and blanks separate only while it is
// off. In MY" "ART.ANS x the first quote opens after MY, the blank is kept, the second closes, and
// ART.ANS joins the same word; the next blank ends it, which leaves x as the second argument.
TEST(CommandLine, SplitsIntoTheProgramsArguments) {
  const struct {
    const char* what;
    std::string line;
    // The program's name is left out, and no expected argument is an empty string: a word that
    // gathered no characters is dropped, while one of two quoted blanks stays.
    Words arguments;
  } cases[] = {
      {"no argument", "glimvora.exe", {}},
      {"only blanks after the name", "glimvora.exe  \t ", {}},
      {"the program's name in quotes is split off whole", "\"C:\\Art Tools\\glimvora.exe\" A.ANS", {"A.ANS"}},
      {"a quoted name with a blank is one argument", "glimvora \"MY ART.ANS\"", {"MY ART.ANS"}},
      {"without quotes the blank separates", "glimvora MY ART.ANS", {"MY", "ART.ANS"}},
      {"a quoted stretch inside a word joins both sides", "glimvora MY\" \"ART.ANS x", {"MY ART.ANS", "x"}},
      {"a stretch may end inside a word", "glimvora \"/\"T A", {"/T", "A"}},
      {"\"\" alone between blanks is no argument", "glimvora \"\" A.ANS", {"A.ANS"}},
      {"\"\" at the end is no argument", "glimvora A.ANS \"\"", {"A.ANS"}},
      {"\"\" at the start of a word is dropped", "glimvora \"\"A.ANS", {"A.ANS"}},
      {"\"\" inside a word is an empty stretch", "glimvora A\"\"B", {"AB"}},
      {"an unclosed quote runs to the end", "glimvora \"MY ART.ANS  B", {"MY ART.ANS  B"}},
      {"an unclosed quote after a word", "glimvora /T \"A B", {"/T", "A B"}},
      {"a tab separates", "glimvora\t/T\tA.ANS", {"/T", "A.ANS"}},
      {"so do the other control bytes",
       "glimvora\x01/T\x1f"
       "A\x0b"
       "B\r\nC",
       {"/T", "A", "B", "C"}},
      {"runs of separators are one", "glimvora  \t\x01  A   B", {"A", "B"}},
      {"a quote in the middle of a name", "glimvora MY\"ART.ANS", {"MYART.ANS"}},
      {"a quote in the middle takes the blank after it", "glimvora MY\"ART .ANS", {"MYART .ANS"}},
      {"no escape character: a backslash stays", "glimvora \"A\\\" B", {"A\\", "B"}},
      {"byte 127 and above are characters", "glimvora \x7f\xc4\xff", {"\x7f\xc4\xff"}},
      {"a blank inside quotes is kept whole", "glimvora \"  \"", {"  "}},
  };
  for (const auto& c : cases) {
    // Bytes from 0x80 up are negative where char is signed, so a plain comparison with the blank
    // would take them for separators; the case with \xc4 and \xff guards against that.
    EXPECT_EQ(split_command_line(std::string_view(c.line)), c.arguments) << c.what;
  }
}

TEST(CommandLine, TheWideFormSplitsTheSame) {
  // Four words give two arguments: the name is split off, the quoted one keeps its blank and its
  // non-ASCII letter, and the empty pair of quotes vanishes.
  const std::u16string line = u"glimvora \"MY \u00c4RT.ANS\" \"\" /t";
  const std::vector<std::u16string> want = {u"MY \u00c4RT.ANS", u"/t"};
  EXPECT_EQ(split_command_line(std::u16string_view(line)), want);
}

}  // namespace
}  // namespace glimvora::windows
