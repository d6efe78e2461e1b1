// One game: the arena built from its description, the battle the rules act
// on, and the match around it (HUD, menu, match clock, frame driver and the
// four interval timers). The program or the runner owns it; several games can
// live side by side in one process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena.h"
#include "rules/battle.h"
#include "core/frame_driver.h"
#include "core/interval_timer.h"
#include "core/scene_objects.h"
#include "core/services.h"
#include "core/snapshot.h"
#include "match/match_options.h"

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

// The game's calls out to its program, each optional: the sound output
// follows the scene within each frame; the recorder is told of each frame's
// start with its deltaTime, and of each timer tick's start and end (the end
// even when the tick's handler fails).
struct GameHooks {
  std::function<void()> sound_update;
  std::function<void(double delta_time)> frame_start;
  std::function<void(TimerId)> tick_start;
  std::function<void(TimerId)> tick_end;
};

class Game {
 public:

  // Builds the arena from the carried description and binds the game to it.
  // Start is a separate step so that its failure is reported by the caller
  // while the window still opens.
  Game(const Services& services, Build build, const AssetLookup& assets, std::string about_url);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // ---- What the programs, the runner and the network code do to a game.
  // They change it only through these operations. ----

  // Pictures that are files are read from this data folder (before Start).
  void UseDataFolder(const std::filesystem::path& root);
  // Fills the ship slots and builds the asteroid field.
  void Start();
  // The window's closing request (the menu's "Exit"): the menu shows and the
  // program ends.
  void Close();
  bool Closed() const { return closed_; }
  // The size of the window the game is drawn in; the menu centres in it.
  void SetWindowSize(int width, int height);

  // A frame at this wall-clock time, or one with the given deltaTime (cut to
  // the longest frame); nothing while the frame driver is off.
  void RunFrameAt(double wall) { frames_->FrameAt(wall); }
  void RunFrame(double delta_time) { frames_->FrameWithDelta(delta_time); }
  bool FramesRunning() const { return frames_->Enabled(); }
  // Fires every interval timer due at `wall`, in the order of the timers,
  // until the game is closed.
  void FireDueTimers(double wall);
  // Wall time of the earliest pending timer tick.
  double NextTimerDue() const;
  // Fires the timer of this name now, due or not; false when there is none.
  bool FireTimer(std::string_view name);

  // Fires this timer now, due or not.
  void FireTimer(TimerId id) { Timer(id).Fire(*services.messages); }
  // What the game tells its program as it runs; the program fills it in.
  GameHooks& Hooks() { return hooks_; }

  // Set-up commands of the runner's scripts: they put the match into a given
  // state for a test.
  void SetKills(int pilot1, int pilot2) { battle.kills = {pilot1, pilot2}; }
  void SetMatchClock(float seconds) { match_clock = seconds; }
  void SetMenuVisible(bool visible) { menu->visible = visible; }
  // The rules the match is played under (match_end.cpp), checked by
  // ValidMatchOptions. A new length also becomes the remaining match time;
  // a new length or end rule starts the match end's count afresh.
  void SetMatchOptions(const MatchOptions& options);
  void SelectMenuEntry(int entry) { menu->selected = entry; }
  // Holds the arena still until the menu poll switches frames on again.
  void StopFrames() { frames_->SetEnabled(false, services.clock->Now()); }
  Ship& ShipToSetUp(int slot) { return battle.ship(slot); }
  // Ship `slot` built at the position with the type (its model must load).
  void CreateShip(int slot, Vector4 position, int32_t type) {
    battle.ship(slot).Create(battle, position, type, slot);
  }

  // Ship n made anew at its random place with a random type: ship 1 at
  // x = 6 + r(11), z = 44; every other at x = 6 - r(11), z = 44 + r(22).
  void PlaceShipAnew(int n);

  // Snapshots (game_snapshot.cpp). SaveState writes the whole state into
  // `out` (resized to fit; nothing is allocated when its capacity suffices).
  // RestoreState puts a game of the same build and version into the saved
  // state: the frames, timers and every record the rules act on, with the
  // scene objects drawn from them. Wall-clock times are kept relative to the
  // clock: restored at the same wall time, the game goes on exactly as the
  // saved one; at another, shifted by the difference. Sounds playing stop.
  // The window's size stays the program's. A snapshot of another build or
  // version is refused with a SnapshotError before anything changes; what
  // a snapshot holds is checked as it is read, so a damaged one is refused
  // too, but possibly part way.
  void SaveState(std::vector<std::byte>& out) const;
  void RestoreState(std::span<const std::byte> snapshot);
  // The state hash of a snapshot, worked out when asked for: equal for
  // games in the same state whatever their wall clocks say. Throws
  // SnapshotError for what is not a snapshot of this build and version.
  uint64_t StateHashOf(std::span<const std::byte> snapshot) const;
  // A snapshot that leaves this program (to a network guest or watcher) is
  // sealed with the hashes of its contents; CheckSeal refuses, with a
  // SnapshotError, one whose contents do not match them or that was never
  // sealed, so that it is never restored.
  void Seal(std::vector<std::byte>& snapshot) const;
  void CheckSeal(std::span<const std::byte> snapshot) const;

  // ---- The state, for those who read it (drawing, sound, the state dump
  // and hash). Only the game writes it. ----
  const FrameDriver& Frames() const { return *frames_; }
  const IntervalTimer& Timer(TimerId id) const { return *timers_[static_cast<size_t>(id)]; }

  const Services services;
  const Build build;
  const std::string about_url;
  std::unique_ptr<Arena> arena;
  Battle battle;
  Hud hud;
  GameMenu* menu = nullptr;
  DummyCube* light_spinner = nullptr;  // turns the second light slowly
  CameraNode* listener = nullptr;      // where sounds are heard
  MatchOptions match_options;
  float match_clock = static_cast<float>(match_options.length);  // remaining match time
  std::string caption;                 // the window's caption
  int client_width = 0, client_height = 0;
  int64_t urls_opened = 0;
  // Told each step of a frame's work as it starts, with the slot or index it
  // works on (0 where there is none); lets tests watch the order of a frame.
  std::function<void(std::string_view step, int index)> trace_frame;

 private:
  IntervalTimer& Timer(TimerId id) { return *timers_[static_cast<size_t>(id)]; }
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
  // After a frame's work: the match ends early when a pilot reached the
  // kill limit, or when the HUD's clock ran out where that ends it.
  void EndMatchWhenDue();

  std::unique_ptr<FrameDriver> frames_;
  std::array<std::unique_ptr<IntervalTimer>, 4> timers_;
  GameHooks hooks_;
  bool closed_ = false;
  bool carry_out_was_held_ = false;  // at the previous menu poll
};

}  // namespace zv
