#include "system/keyboard.h"

namespace zv {

void SdlKeyboard::HandleEvent(const SDL_Event& e) {
  // A held key's repeats are no new presses.
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode < SDL_NUM_SCANCODES)
    down_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
  if (e.type == SDL_KEYDOWN && !e.key.repeat) bindings_.MarkPressed(e.key.keysym, went_down_);
  pads_.HandleEvent(e, went_down_);
}

bool SdlKeyboard::IsDown(Key key) const {
  const bool down = bindings_.Held(key, down_) || pads_.Held(key);
  if (down) went_down_[static_cast<size_t>(key)] = false;
  return down;
}

}  // namespace zv
