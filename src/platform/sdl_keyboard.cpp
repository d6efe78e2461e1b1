#include "platform/sdl_keyboard.h"

namespace zv {

SDL_Scancode ScancodeOfVirtualKey(int virtual_key) {
  switch (virtual_key) {
    case vk::Return: return SDL_SCANCODE_RETURN;
    case vk::Escape: return SDL_SCANCODE_ESCAPE;
    case vk::Left: return SDL_SCANCODE_LEFT;
    case vk::Up: return SDL_SCANCODE_UP;
    case vk::Right: return SDL_SCANCODE_RIGHT;
    case vk::Down: return SDL_SCANCODE_DOWN;
    case vk::Numpad3: return SDL_SCANCODE_KP_3;
    case vk::F1: return SDL_SCANCODE_F1;
    case vk::F2: return SDL_SCANCODE_F2;
    case vk::F5: return SDL_SCANCODE_F5;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

namespace {

bool Held(SDL_Scancode key) {
  if (key == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return key < count && state[key] != 0;
}

}  // namespace

bool SdlKeyboard::IsKeyDown(int virtual_key) const { return Held(ScancodeOfVirtualKey(virtual_key)); }

bool SdlKeyboard::IsCharDown(char32_t ch) const {
  // SDL's key codes of printable keys are the characters they type in the
  // current layout (unshifted), so the Latin and the Cyrillic letter of one
  // key both lead to it, each in its own layout.
  return Held(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(ch)));
}

}  // namespace zv
