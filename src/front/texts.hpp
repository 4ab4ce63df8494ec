/*
 * Holds the wording that show_usage and show_open_failure write to the console. The texts carry no
 * line ends, because each goes out through a write_line call.
 */
#pragma once
#include <string_view>

// The program's own texts, as they appear on its screens.
namespace glimvora::front::texts {

inline constexpr std::string_view title = "Glimvora v1.0 - ANSI art viewer";
inline constexpr std::string_view acknowledgement =
    "With thanks to all who wrote the code base this viewer builds on.";
inline constexpr std::string_view usage = "USAGE: glimvora <filename>";
inline constexpr std::string_view extension =
    "You MUST specify the extension (normally .ANS) in the filename.";
inline constexpr std::string_view alternative_use = "You may also use: glimvora /T <filename>";
inline constexpr std::string_view documentation =
    "See program documentation for more details about this mode.";
inline constexpr std::string_view utilities =
    "For more useful sysop utilities, BBS doors and more, check out";
inline constexpr std::string_view web_address = "glimvora.example.org - it's all free!";

// Only the start of a sentence: the name follows directly, so the space at the end is needed.
// These 50 bytes count towards ShortText's 255, so longer wording leaves less room for the name.
inline constexpr std::string_view open_problem = "Glimvora: There has been a problem trying to open ";
inline constexpr std::string_view check_request =
    "Please to check that the filename is correct and if the file exists.";

}  // namespace glimvora::front::texts
