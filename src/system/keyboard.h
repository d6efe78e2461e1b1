// The game's keys on SDL: the keyboard's keys by the settings' bindings
// and up to two game pads, either of which may hold a key. The menu poll
// also sees a key that went down since the previous poll, even if it was
// let go again before the poll (a short tap counts once), unless a frame has
// read it held meanwhile.
#pragma once

#include <SDL2/SDL.h>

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

  bool IsDown(Key key) const override;
  bool IsDownForPoll(Key key) const override { return IsDown(key) || went_down_[static_cast<size_t>(key)]; }
  void PollDone() override { went_down_.fill(false); }

 private:
  KeyBindings bindings_;
  GamePads pads_;
  // Followed from the events as they are handled, so that a key counts from
  // its event's turn on, not from when SDL read it.
  KeyStates down_{};
  // Read by a frame, a press has counted: reading it changes what the poll sees.
  mutable KeySet went_down_{};
};

}  // namespace zv
