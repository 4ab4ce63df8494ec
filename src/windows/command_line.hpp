#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glimvora::windows {

// Splits the process's command line into the program's arguments, the
// program's own name (the first word) left out. Words are separated by runs
// of the units 1 to 32 (space, tab and the other control characters). A
// double quote opens a quoted stretch that runs to the next double quote or
// to the end of the text: blanks in it belong to the word, the quotes do not,
// and the text on both sides of it joins the same word. There is no escape
// character. A pair of quotes at the very start of a word is dropped, so ""
// alone between blanks is no argument at all.
//
// Pure, and the same for the narrow and the wide form of the command line.
template <class Char>
std::vector<std::basic_string<Char>> split_command_line(std::basic_string_view<Char> text) {
  constexpr Char quote = Char('"');
  auto separator = [](Char c) { return c >= Char(1) && c <= Char(32); };
  std::vector<std::basic_string<Char>> words;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && separator(text[i])) ++i;
    while (i + 1 < text.size() && text[i] == quote && text[i + 1] == quote) i += 2;
    if (i == text.size() || separator(text[i])) {
      if (i == text.size()) break;
      continue;
    }
    std::basic_string<Char> word;
    bool quoted = false;
    for (; i < text.size() && (quoted || !separator(text[i])); ++i) {
      if (text[i] == quote) {
        quoted = !quoted;
      } else {
        word.push_back(text[i]);
      }
    }
    words.push_back(std::move(word));
  }
  if (!words.empty()) words.erase(words.begin());
  return words;
}

}  // namespace glimvora::windows
