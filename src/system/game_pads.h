// Up to two game pads through SDL's game controller API, plugged in and out
// at any time: the pad in place 1 flies pilot 1, the one in place 2 pilot 2;
// a pad that comes takes the first free place, and a third pad waits until
// a place is free. For its pilot a pad's d-pad or left stick turns and
// thrusts, A or the right trigger fires; d-pad and A also work the menu and
// Start shows and hides it. A stick or trigger pushed past the dead zone
// counts as the key held.
#pragma once

#include <SDL2/SDL.h>

#include <array>

#include "core/services.h"
#include "system/key_bindings.h"

namespace zv {

class GamePads {
 public:
  // How far a stick or trigger must be pushed (of 32767) to count.
  static constexpr int kDeadZone = 8000;

  // Starts SDL's game controller support and opens the pads plugged in;
  // without it (said once on standard error) there are no pads.
  GamePads();
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Opens a pad that came and closes one that went; marks the game's keys
  // that a button pressed or a stick pushed past the dead zone stands for.
  void HandleEvent(const SDL_Event& e, KeySet& pressed);
  // True while a pad holds a button or stick that stands for `key`.
  bool Held(Key key) const;
  // The pad in place 1 or 2, or nullptr.
  SDL_GameController* InPlace(int place) const { return places_[static_cast<size_t>(place - 1)]; }

 private:
  // Opens waiting pads into free places.
  void OpenWaiting();
  // The place (1 or 2) of the open pad with this instance id, or 0.
  int PlaceOf(SDL_JoystickID id) const;

  bool started_ = false;
  std::array<SDL_GameController*, 2> places_{};
};

}  // namespace zv
