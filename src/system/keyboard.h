// The game's keys on SDL: the keyboard's keys by the settings' bindings
// and up to two game pads, either of which may hold a key. The menu poll
// also sees a key that went down since the previous poll, even if it was
// let go again before the poll (a short tap counts once).
//
// One press, one effect: once the game has acted on a press of a command
// key (Escape, the menu's keys, F1, F2, F5), that press reads as up to
// everyone, frame and poll alike, until the key is pressed anew. The
// program's own keys (the fullscreen switch and the mute key) never reach
// the game's keys. The menu's next and previous keys repeat: held for
// 0.4 s, they read as down from then on until let go.
#pragma once

#include <SDL2/SDL.h>

#include <array>

#include "core/services.h"
#include "system/game_pads.h"
#include "system/key_bindings.h"

namespace zv {

class SdlKeyboard : public Keyboard {
 public:
  // Starts SDL's game pad support for as long as it lives.
  explicit SdlKeyboard(const KeyBindings& bindings = KeyBindings()) : bindings_(bindings) {}

  // Notes the keys that a key press or release, button press or stick push
  // stands for; opens and closes pads as they come and go.
  void HandleEvent(const SDL_Event& e);
  bool IsMuteKey(const SDL_Keysym& pressed) const { return bindings_.IsMuteKey(pressed); }
  // New bindings from now on (the options screen changed a key).
  void SetBindings(const KeyBindings& bindings) { bindings_ = bindings; }
  // F11, or Enter with Alt held.
  static bool IsFullscreenKey(const SDL_Keysym& pressed);
  // A key the program keeps for itself: the fullscreen switch or the mute key.
  bool IsProgramKey(const SDL_Keysym& pressed) const { return IsFullscreenKey(pressed) || IsMuteKey(pressed); }

  bool IsDown(Key key) const override;
  bool IsDownForPoll(Key key) const override;
  void PollDone() override { went_down_.fill(false); }
  // A tick of the fixed clock has run and the game read these keys as down
  // in it: a press of a command key among them has acted and reads as up
  // until the key is pressed again (or, a menu key, has been held for
  // kRepeatAfterTicks).
  void TickDone(const KeySet& read);
  static constexpr int kRepeatAfterTicks = 24;  // 0.4 s of ticks

 private:
  KeyBindings bindings_;
  GamePads pads_;
  // Followed from the events as they are handled, so that a key counts from
  // its event's turn on, not from when SDL read it.
  KeyStates down_{};
  // A key bound to `key` is held, acted on or not.
  bool Held(Key key) const { return bindings_.Held(key, down_) || pads_.Held(key); }
  KeySet went_down_{};  // since the previous poll
  KeySet spent_{};      // the press has acted; up until pressed again
  std::array<int, static_cast<size_t>(Key::Count)> ticks_held_{};  // since the press
};

}  // namespace zv
