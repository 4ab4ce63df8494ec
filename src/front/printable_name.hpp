#pragma once
#include <string_view>

#include "front/error_line.hpp"

namespace glimvora::front {

// Writes a name to the error line as it may stand in a line on the
// terminal: no byte of it may end the line or act on the terminal. A C0
// control or DEL shows as "?". Where the line is read as UTF-8, only
// well-formed sequences stay: every byte of a malformed one, and the C1
// controls U+0080-U+009F, show as "?". In any other character set a byte
// 0x80-0x9F may be a C1 control itself (CSI, OSC), so each shows as "?".
// The bytes that stay go to the line in runs, straight from the name.
void write_printable_name(ErrorLine& line, std::string_view name, bool utf8);

}  // namespace glimvora::front
