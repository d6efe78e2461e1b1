// Keyboard polling on SDL's key state: virtual-key codes name physical keys,
// characters are looked up in the keyboard layout active at the moment.
#pragma once

#include <SDL2/SDL.h>

#include "core/services.h"

namespace zv {

// The physical key of a virtual-key code the game polls, or
// SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeOfVirtualKey(int virtual_key);

class SdlKeyboard : public Keyboard {
 public:
  bool IsKeyDown(int virtual_key) const override;
  bool IsCharDown(char32_t ch) const override;
};

}  // namespace zv
