#include "system/key_bindings.h"

#include <algorithm>

#include "core/pilot_keys.h"

namespace zv {
namespace {

// The Cyrillic letter on the place of each Latin letter, a to z, in the
// Russian layout.
constexpr char32_t kCyrillicOnPlace[] = U"фисвуапршолдьтщзйкыегмцчня";

bool PlaceHeld(SDL_Scancode place, const KeyStates& state) {
  return place != SDL_SCANCODE_UNKNOWN && place < SDL_NUM_SCANCODES && state[place];
}

// SDL's key codes of printable keys are the characters they type in the
// active layout (unshifted), so a letter leads to its key in that layout.
bool TypedHeld(char32_t letter, const KeyStates& state) {
  return letter != 0 && PlaceHeld(SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter)), state);
}

bool IsHeld(const BoundKey& k, const KeyStates& state) {
  return PlaceHeld(k.place, state) || TypedHeld(k.latin, state) || TypedHeld(k.cyrillic, state);
}

bool IsPressed(const BoundKey& k, const SDL_Keysym& pressed) {
  if (k.place == SDL_SCANCODE_UNKNOWN) return false;
  const auto typed = static_cast<char32_t>(pressed.sym);
  return pressed.scancode == k.place || (k.latin != 0 && (typed == k.latin || typed == k.cyrillic));
}

}  // namespace

BoundKey BoundKeyNamed(const std::string& name) {
  BoundKey k;
  k.place = SDL_GetScancodeFromName(name.c_str());
  const char c = name.size() == 1 ? static_cast<char>(name[0] | 0x20) : 0;  // a letter in lower case
  if (k.place != SDL_SCANCODE_UNKNOWN && c >= 'a' && c <= 'z') {
    k.latin = static_cast<char32_t>(c);
    k.cyrillic = kCyrillicOnPlace[c - 'a'];
  }
  return k;
}

KeyBindings::KeyBindings(const Settings& settings) {
  const auto bind = [&](Key key, const std::string& name) {
    keys_[static_cast<size_t>(key)].push_back(BoundKeyNamed(name));
  };
  const auto bind_all = [&](Key key, const std::vector<std::string>& names) {
    for (const std::string& name : names) bind(key, name);
  };
  for (int pilot = 1; pilot <= 2; ++pilot) {
    const PilotKeyNames& names = settings.keys[static_cast<size_t>(pilot - 1)];
    bind(KeyOfPilot(pilot, pilot_keys::kTurnRight), names.turn_right);
    bind(KeyOfPilot(pilot, pilot_keys::kTurnLeft), names.turn_left);
    bind(KeyOfPilot(pilot, pilot_keys::kForward), names.forward);
    bind(KeyOfPilot(pilot, pilot_keys::kBackward), names.backward);
    bind(KeyOfPilot(pilot, pilot_keys::kFire), names.fire);
  }
  bind_all(Key::MenuNext, settings.menu_keys.next);
  bind_all(Key::MenuPrevious, settings.menu_keys.previous);
  bind_all(Key::MenuChoose, settings.menu_keys.choose);
  bind_all(Key::Escape, settings.menu_keys.toggle);
  // The restart keys and the kill counters' reset are not set in the settings.
  bind(Key::F1, "F1");
  bind(Key::F2, "F2");
  bind(Key::F5, "F5");
  mute_ = BoundKeyNamed(settings.mute_key);
}

bool KeyBindings::Held(Key key, const KeyStates& state) const {
  const auto& bound = keys_[static_cast<size_t>(key)];
  return std::any_of(bound.begin(), bound.end(), [&state](const BoundKey& k) { return IsHeld(k, state); });
}

void KeyBindings::MarkPressed(const SDL_Keysym& pressed, KeySet& keys) const {
  for (size_t k = 0; k < keys_.size(); ++k)
    for (const BoundKey& bound : keys_[k])
      if (IsPressed(bound, pressed)) keys[k] = true;
}

bool KeyBindings::IsMuteKey(const SDL_Keysym& pressed) const { return IsPressed(mute_, pressed); }

}  // namespace zv
