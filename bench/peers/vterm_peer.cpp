/*
 * Runs a libvterm terminal whose screen callbacks do nothing but count. The constructor connects
 * them to the object, feed pushes text through the parser, and libvterm calls back during those
 * writes.
 */
#include "peers/vterm_peer.hpp"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>

namespace glimvora::bench {

namespace {
// Returning 1 tells libvterm that the event was handled.
int counted(void* self) {
  static_cast<VtermPeer*>(self)->count_event();
  return 1;
}
int on_damage(VTermRect, void* self) { return counted(self); }
int on_moverect(VTermRect, VTermRect, void* self) { return counted(self); }
int on_movecursor(VTermPos, VTermPos, int, void* self) { return counted(self); }
int on_pushline(int, const VTermScreenCell*, void* self) { return counted(self); }
int on_bell(void* self) { return counted(self); }
// Answers to status queries in the art go nowhere.
void on_output(const char*, std::size_t, void*) {}

// Static because libvterm keeps the pointer, not a copy; null entries get no call.
const VTermScreenCallbacks callbacks = {
    .damage = on_damage,
    .moverect = on_moverect,
    .movecursor = on_movecursor,
    .settermprop = nullptr,
    .bell = on_bell,
    .resize = nullptr,
    .sb_pushline = on_pushline,
    .sb_popline = nullptr,
};
}  // namespace

VtermPeer::VtermPeer() : vt_(vterm_new(25, 80)) {
  if (!vt_) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);
  // libvterm holds on to this object's address, so the object must stay where it is; copying is
  // deleted for that reason too.
  vterm_output_set_callback(vt_, on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // libvterm expects a screen reset before first use; the 1 asks for a hard one.
  vterm_screen_reset(screen_, 1);
}

VtermPeer::~VtermPeer() { vterm_free(vt_); }

void VtermPeer::feed(const char* utf8, std::size_t size) {
  // 10000 bytes go in as 4096, 4096 and 1808. A chunk may end inside a UTF-8 character, which
  // libvterm's decoder carries over to the next write.
  for (std::size_t at = 0; at < size; at += chunk)
    vterm_input_write(vt_, utf8 + at, std::min(chunk, size - at));
}

}  // namespace glimvora::bench
