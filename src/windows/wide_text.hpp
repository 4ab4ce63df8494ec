#pragma once
#include <string>
#include <string_view>

namespace glimvora::windows {

// Names travel through the program in UTF-8, as on every other build, and
// meet the system in UTF-16. Both ways are exact for any text of whole
// characters, so no character of a name is replaced by a look-alike, as the
// narrow system calls do with one outside the ANSI code page (a full-width
// letter would name its plain twin). A lone surrogate becomes U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

}  // namespace glimvora::windows
