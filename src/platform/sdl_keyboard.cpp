#include "platform/sdl_keyboard.h"

#include <iterator>

namespace zv {
namespace {

struct KeyPlace {
  char32_t latin, cyrillic;  // what a letter key types in each layout (0: not a letter key)
  SDL_Scancode scancode;     // the physical key of the others
};

// Indexed by Key.
constexpr KeyPlace kPlaces[] = {
    {U'w', U'ц', SDL_SCANCODE_UNKNOWN}, {U'a', U'ф', SDL_SCANCODE_UNKNOWN}, {U's', U'ы', SDL_SCANCODE_UNKNOWN},
    {U'd', U'в', SDL_SCANCODE_UNKNOWN}, {U'u', U'г', SDL_SCANCODE_UNKNOWN}, {0, 0, SDL_SCANCODE_UP},
    {0, 0, SDL_SCANCODE_DOWN},          {0, 0, SDL_SCANCODE_LEFT},          {0, 0, SDL_SCANCODE_RIGHT},
    {0, 0, SDL_SCANCODE_RETURN},        {0, 0, SDL_SCANCODE_KP_3},          {0, 0, SDL_SCANCODE_ESCAPE},
    {0, 0, SDL_SCANCODE_F1},            {0, 0, SDL_SCANCODE_F2},            {0, 0, SDL_SCANCODE_F5},
};
static_assert(std::size(kPlaces) == static_cast<size_t>(Key::Count));

bool Held(SDL_Scancode key) {
  if (key == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return key < count && state[key] != 0;
}

// SDL's key codes of printable keys are the characters they type in the
// current layout (unshifted), so each letter leads to its key in its layout.
bool CharHeld(char32_t ch) { return Held(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(ch))); }

}  // namespace

bool SdlKeyboard::IsDown(Key key) const {
  const KeyPlace& p = kPlaces[static_cast<size_t>(key)];
  if (p.latin) return CharHeld(p.latin) || CharHeld(p.cyrillic);
  return Held(p.scancode);
}

}  // namespace zv
