#pragma once

namespace glimvora::posix {

// A standard stream that was closed when the program started stays closed
// in effect: its number is taken by /dev/null opened the other way round,
// so every use of it fails as on a closed descriptor (EBADF) and no file
// or terminal the program opens later can land on it. Without this, the
// terminal opened for the keys would become standard output, and a run
// with a closed standard output would go on as if it could be seen.
void hold_closed_standard_streams();

// A write to a pipe whose reader has gone fails (EPIPE) instead of ending
// the program by SIGPIPE, for the whole run: also after the terminal has
// been given back, when the one error line is written. A line that cannot
// be written leaves the exit status the run earned.
void ignore_broken_pipes();

}  // namespace glimvora::posix
