#pragma once

// The program's own handlers of the keyboard break and of DOS's critical
// errors, installed at start and undone at its end.
//   - int 1Bh, called by the BIOS on Ctrl-Break: only notes it. The program
//     acts on it at its next character written or key read.
//   - int 23h, DOS's Ctrl-C exit: ignored, so DOS never ends the program
//     behind its back (with int 1Bh still pointing into it).
//   - int 24h, DOS's critical error ("Abort, Retry, Fail?"): fails the call,
//     so a disk error comes back as an error number, never as an abort.
// DOS restores int 23h and 24h itself when a program ends; int 1Bh is put
// back by the program's end.
namespace glimvora::dos::break_hooks {

void install();
bool break_pressed();

}  // namespace glimvora::dos::break_hooks
