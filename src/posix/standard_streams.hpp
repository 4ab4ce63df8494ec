#pragma once

namespace glimvora::posix {

// A standard stream that was closed when the program started stays closed
// in effect: its number is taken by /dev/null opened the other way round,
// so every use of it fails as on a closed descriptor (EBADF) and no file
// or terminal the program opens later can land on it. Without this, the
// terminal opened for the keys would become standard output, and a run
// with a closed standard output would go on as if it could be seen.
void hold_closed_standard_streams();

}  // namespace glimvora::posix
