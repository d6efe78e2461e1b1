// The game's keys on SDL's key state. Letter keys are found by the letter
// they type in the active layout: the Latin letter, or the Cyrillic letter
// on the same key of the Russian layout, so the same physical keys work in
// both. The other keys are physical keys.
#pragma once

#include <SDL2/SDL.h>

#include "core/services.h"

namespace zv {

class SdlKeyboard : public Keyboard {
 public:
  bool IsDown(Key key) const override;
  bool IsDownForPoll(Key key) const override { return IsDown(key); }
  void PollDone() override {}
};

}  // namespace zv
