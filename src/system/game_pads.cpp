/*
 * Turns the buttons and axes of up to two game pads into the game's keys, by way of the table
 * kControls. HandleEvent marks the keys of fresh presses and keeps places_ up to date as pads come
 * and go, while Held asks SDL for the present state of the open pads. A pad's place decides which
 * pilot's key a control gives.
 */
#include "system/game_pads.h"

#include <algorithm>
#include <cstdio>

#include "core/pilot_keys.h"

namespace zv {
namespace {

// One control of a pad: a button, or an axis pushed one way; and the key it
// stands for, for the pad of pilot 1 and for that of pilot 2.
struct PadControl {
  PilotKey key;
  SDL_GameControllerButton button;
  SDL_GameControllerAxis axis;
  int sign;  // the way the axis is pushed: +1 or -1
};

constexpr PadControl Button(PilotKey key, SDL_GameControllerButton button) {
  // The invalid axis equals no axis number an event carries, so a button's row never matches a
  // motion event; Axis does the same for buttons.
  return {key, button, SDL_CONTROLLER_AXIS_INVALID, 0};
}
constexpr PadControl Axis(PilotKey key, SDL_GameControllerAxis axis, int sign) {
  return {key, SDL_CONTROLLER_BUTTON_INVALID, axis, sign};
}
constexpr PilotKey Both(Key key) {
  // The same key for both pilots, so either pad works the menu.
  return {key, key};
}

// Sticks point down and right for positive values.
constexpr PadControl kControls[] = {
    Button(pilot_keys::kTurnRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
    Axis(pilot_keys::kTurnRight, SDL_CONTROLLER_AXIS_LEFTX, +1),
    Button(pilot_keys::kTurnLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
    Axis(pilot_keys::kTurnLeft, SDL_CONTROLLER_AXIS_LEFTX, -1),
    Button(pilot_keys::kForward, SDL_CONTROLLER_BUTTON_DPAD_UP),
    Axis(pilot_keys::kForward, SDL_CONTROLLER_AXIS_LEFTY, -1),
    Button(pilot_keys::kBackward, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
    Axis(pilot_keys::kBackward, SDL_CONTROLLER_AXIS_LEFTY, +1),
    Button(pilot_keys::kFire, SDL_CONTROLLER_BUTTON_A),
    Axis(pilot_keys::kFire, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1),
    Button(Both(Key::MenuNext), SDL_CONTROLLER_BUTTON_DPAD_DOWN),
    Button(Both(Key::MenuPrevious), SDL_CONTROLLER_BUTTON_DPAD_UP),
    Button(Both(Key::MenuChoose), SDL_CONTROLLER_BUTTON_A),
    Button(Both(Key::Escape), SDL_CONTROLLER_BUTTON_START),
};

bool Pushed(int value, int sign) {
  // The sign folds both directions into one test: -9000 pushed the -1 way gives 9000, which is
  // past 8000, while exactly 8000 does not count.
  return value * sign > GamePads::kDeadZone;
}

bool Active(SDL_GameController* pad, const PadControl& c) {
  if (c.button != SDL_CONTROLLER_BUTTON_INVALID) return SDL_GameControllerGetButton(pad, c.button) != 0;
  return Pushed(SDL_GameControllerGetAxis(pad, c.axis), c.sign);
}

}  // namespace

GamePads::GamePads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "zorvane: no game pads: %s\n", SDL_GetError());
    return;
  }
  started_ = true;
  OpenWaiting();
}

GamePads::~GamePads() {
  // The pads are closed while the subsystem they belong to still runs.
  for (SDL_GameController* pad : places_)
    if (pad) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int GamePads::PlaceOf(SDL_JoystickID id) const {
  // Compares instance ids, which stay with a pad while it is plugged in; device indexes shift when
  // another pad goes.
  for (size_t i = 0; i < places_.size(); ++i)
    if (places_[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(places_[i])) == id)
      return static_cast<int>(i) + 1;
  return 0;
}

void GamePads::OpenWaiting() {
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    // Looked up anew for each device, since the one before may have just taken the place.
    const auto free_place = std::find(places_.begin(), places_.end(), nullptr);
    if (free_place == places_.end()) return;
    // Without the PlaceOf test a pad already open would take the second place too, as every call
    // goes through all devices again.
    if (SDL_IsGameController(device) && PlaceOf(SDL_JoystickGetDeviceInstanceID(device)) == 0)
      *free_place = SDL_GameControllerOpen(device);  // a failure leaves the place free
  }
}

void GamePads::HandleEvent(const SDL_Event& e, KeySet& pressed) {
  const auto mark = [&](int place, const PadControl& c) {
    pressed[static_cast<size_t>(KeyOfPilot(place, c.key))] = true;
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenWaiting();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A removal carries the instance id, and place 0, a pad not open here, skips the block.
      if (const int place = PlaceOf(e.cdevice.which)) {
        SDL_GameControllerClose(places_[static_cast<size_t>(place - 1)]);
        places_[static_cast<size_t>(place - 1)] = nullptr;
        // The freed place may go at once to a pad that was waiting.
        OpenWaiting();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const int place = PlaceOf(e.cbutton.which))
        for (const PadControl& c : kControls)
          if (c.button == e.cbutton.button) mark(place, c);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const int place = PlaceOf(e.caxis.which))
        for (const PadControl& c : kControls)
          if (c.axis == e.caxis.axis && Pushed(e.caxis.value, c.sign)) mark(place, c);
      break;
    default:
      break;
  }
}

bool GamePads::Held(Key key) const {
  for (int place = 1; place <= 2; ++place) {
    SDL_GameController* pad = InPlace(place);
    if (!pad) continue;
    for (const PadControl& c : kControls)
      if (KeyOfPilot(place, c.key) == key && Active(pad, c)) return true;
  }
  return false;
}

}  // namespace zv
