#include "system/keyboard.h"

#include <algorithm>

namespace zv {
namespace {

// The keys whose press does one thing: the menu's keys, Escape, the
// restart keys and the kill counters' reset. The pilots' keys act for as
// long as they are held.
bool IsCommandKey(Key key) {
  switch (key) {
    case Key::Escape:
    case Key::F1:
    case Key::F2:
    case Key::F5:
    case Key::MenuNext:
    case Key::MenuPrevious:
    case Key::MenuChoose:
      return true;
    default:
      return false;
  }
}

bool Repeats(Key key) { return key == Key::MenuNext || key == Key::MenuPrevious; }

}  // namespace

bool SdlKeyboard::IsFullscreenKey(const SDL_Keysym& pressed) {
  return pressed.sym == SDLK_F11 || (pressed.sym == SDLK_RETURN && (pressed.mod & KMOD_ALT));
}

void SdlKeyboard::HandleEvent(const SDL_Event& e) {
  const bool key_event = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.scancode < SDL_NUM_SCANCODES;
  // The program's own keys stay out of the game's: Alt+Enter is no Enter.
  if (key_event && e.type == SDL_KEYDOWN && IsProgramKey(e.key.keysym)) return;
  if (key_event) down_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
  KeySet pressed{};
  // A held key's repeats are no new presses.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) bindings_.MarkPressed(e.key.keysym, pressed);
  pads_.HandleEvent(e, pressed);
  for (size_t k = 0; k < pressed.size(); ++k) {
    if (!pressed[k]) continue;
    went_down_[k] = true;
    spent_[k] = false;
    ticks_held_[k] = 0;
  }
}

bool SdlKeyboard::IsDown(Key key) const { return !spent_[static_cast<size_t>(key)] && Held(key); }

bool SdlKeyboard::IsDownForPoll(Key key) const {
  const auto k = static_cast<size_t>(key);
  return !spent_[k] && (went_down_[k] || Held(key));
}

void SdlKeyboard::TickDone(const KeySet& read) {
  for (size_t k = 0; k < read.size(); ++k) {
    const auto key = static_cast<Key>(k);
    ticks_held_[k] = Held(key) ? std::min(ticks_held_[k] + 1, kRepeatAfterTicks) : 0;
    if (read[k] && IsCommandKey(key)) spent_[k] = true;
    if (Repeats(key) && ticks_held_[k] >= kRepeatAfterTicks) spent_[k] = false;
  }
}

}  // namespace zv
