#pragma once
#include "console/key_source.hpp"
#include "dos/pc.hpp"

namespace glimvora::dos {

// Keys from the keyboard BIOS, in the order typed, keys typed during the
// display included. A key without a character (an arrow, a function key)
// gives 0 and then its scan code. Ctrl-Break is acted on before and after
// each wait.
class BiosKeys final : public console::KeySource {
 public:
  explicit BiosKeys(Pc& pc) : pc_(pc) {}
  int read_key() override;

 private:
  Pc& pc_;
  int scan_code_due_ = -1;  // the second half of a key without a character
};

}  // namespace glimvora::dos
