#pragma once

namespace glimvora::console {

// Thrown by a display whose output went away (a closed pipe, a hang-up):
// nothing more can be shown. The program ends with a failure status and
// deletes nothing.
struct OutputLost {
  const char* reason = "output lost";
};

}  // namespace glimvora::console
