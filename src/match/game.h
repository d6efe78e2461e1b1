// One game: the arena built from its description, the battle the rules act
// on, and the match around it (HUD, menu, match clock, frame driver and the
// four interval timers). The program or the runner owns it; several games can
// live side by side in one process.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "arena/arena.h"
#include "battle/battle.h"
#include "core/frame_driver.h"
#include "core/interval_timer.h"
#include "core/scene_objects.h"
#include "core/services.h"

namespace zv {

// One pilot's gauges and kill counter on the HUD.
struct PilotGauges {
  HudSprite* life = nullptr;
  HudSprite* shield = nullptr;
  HudSprite* ammo = nullptr;
  HudSprite* fuel = nullptr;
  HudText* kills = nullptr;
  float offset = 0;  // window pixels from the left edge
};

struct Hud {
  std::array<PilotGauges, 2> pilots;
  HudText* clock = nullptr;
  HudText* winner = nullptr;
};

// The interval timers by their place in the description.
enum class TimerId { MenuPoll = 0, Respawn = 1, MatchEnd = 2, WinnerShown = 3 };

class Game {
 public:
  // A match lasts this many seconds of frame time on the clock.
  static constexpr float kMatchSeconds = 100;

  // Builds the arena from the carried description and binds the game to it.
  // Start is a separate step so that its failure is reported by the caller
  // while the window still opens.
  Game(const Services& services, Build build, const AssetLookup& assets, std::string about_url);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Fills the ship slots and builds the asteroid field.
  void Start();
  // The window's closing request (the menu's "Exit"): the menu shows and the
  // program ends.
  void Close();
  bool Closed() const { return closed_; }

  FrameDriver& Frames() { return *frames_; }
  const FrameDriver& Frames() const { return *frames_; }
  IntervalTimer& Timer(TimerId id) { return *timers_[static_cast<size_t>(id)]; }
  const IntervalTimer& Timer(TimerId id) const { return *timers_[static_cast<size_t>(id)]; }
  IntervalTimer* FindTimer(std::string_view name);
  // Fires every interval timer due at `wall`, in the order of the timers,
  // until the game is closed.
  void FireDueTimers(double wall);
  // Wall time of the earliest pending timer tick.
  double NextTimerDue() const;

  // Ship n made anew at its random place with a random type: ship 1 at
  // x = 6 + r(11), z = 44; every other at x = 6 - r(11), z = 44 + r(22).
  void PlaceShipAnew(int n);

  const Services services;
  const Build build;
  const std::string about_url;
  std::unique_ptr<Arena> arena;
  Battle battle;
  Hud hud;
  GameMenu* menu = nullptr;
  DummyCube* light_spinner = nullptr;  // turns the second light slowly
  CameraNode* listener = nullptr;      // where sounds are heard
  float match_clock = kMatchSeconds;   // remaining match time
  std::string caption;                 // the window's caption
  int client_width = 0, client_height = 0;
  long urls_opened = 0;
  // Told each step of a frame's work as it starts, with the slot or index it
  // works on (0 where there is none); lets tests watch the order of a frame.
  std::function<void(std::string_view step, int index)> trace_frame;

 private:
  void BindTimers();
  // One frame's work on the scene's objects, in order, then the frame
  // handler (frame.cpp).
  void UpdateObjects(double delta_time);
  void Trace(std::string_view step, int index);
  void FrameHandler(double delta_time);
  // HUD and match clock (hud.cpp).
  void ShowGauges(int pilot);  // pilot 0 or 1
  void TickMatchClock(double delta_time);
  // Interval timers (menu.cpp, match_end.cpp).
  void PollMenu();
  void RespawnDestroyed();
  void EndMatch();
  void HideWinner();

  std::unique_ptr<FrameDriver> frames_;
  std::array<std::unique_ptr<IntervalTimer>, 4> timers_;
  bool closed_ = false;
  bool carry_out_was_held_ = false;  // at the previous menu poll
};

}  // namespace zv
