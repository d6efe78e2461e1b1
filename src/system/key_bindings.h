// Which keyboard keys stand for each of the game's keys, and which one
// mutes the sound, from the key names of the settings. A name is SDL's name
// of a key's place on a US keyboard ("D", "Right", "Keypad 3"), so the key
// is found in every layout. A letter key also stands for the key that types
// its letter in the active layout, or the Cyrillic letter on the same place
// of the Russian layout, as the game has always read its letter keys.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <vector>

#include "core/services.h"
#include "settings/settings.h"

namespace zv {

struct BoundKey {
  SDL_Scancode place = SDL_SCANCODE_UNKNOWN;
  char32_t latin = 0, cyrillic = 0;  // letter keys only
};

// The key of a settings name; an unknown name binds no key.
BoundKey BoundKeyNamed(const std::string& name);

// Which of the keyboard's keys are down, by their place.
using KeyStates = std::array<bool, SDL_NUM_SCANCODES>;

class KeyBindings {
 public:
  explicit KeyBindings(const Settings& settings = Settings{});

  // True while a key bound to `key` is down in `state`.
  bool Held(Key key, const KeyStates& state) const;
  // Marks the game's keys that a pressed key stands for.
  void MarkPressed(const SDL_Keysym& pressed, KeySet& keys) const;
  bool IsMuteKey(const SDL_Keysym& pressed) const;

 private:
  std::array<std::vector<BoundKey>, static_cast<size_t>(Key::Count)> keys_;
  BoundKey mute_;
};

}  // namespace zv
