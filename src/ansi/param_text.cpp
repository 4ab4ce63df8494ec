/*
 * Replaces the text by appending character by character, dropping what exceeds capacity.
 */
#include "ansi/param_text.hpp"

namespace glimvora::ansi {

void ParamText::assign(std::string_view text) {
  clear();
  for (char c : text) append(c);
}

}  // namespace glimvora::ansi
