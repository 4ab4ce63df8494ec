/*
 * Passes each piece straight to DOS without a buffer; end adds only the CR LF.
 */
#include "dos/standard_output_line.hpp"

#include "dos/dos_calls.hpp"

namespace glimvora::dos {

void StandardOutputLine::write(std::string_view piece) {
  calls::write(calls::standard_output, piece.data(), piece.size());
}

void StandardOutputLine::end() { calls::write(calls::standard_output, "\r\n", 2); }

}  // namespace glimvora::dos
