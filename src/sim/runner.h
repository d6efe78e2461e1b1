// Runs the game's own logic without a window, driven by script commands on a
// virtual wall clock.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "match/game.h"
#include "replay/script_player.h"
#include "replay/script.h"
#include "replay/headless_services.h"

namespace zv::sim {

class Runner {
 public:
  // Builds the arena and runs the creation step at virtual time 0. The mesh
  // loader reads the data folder of the working folder.
  Runner(Build build, MeshLoader& meshes);
  ~Runner();

  void Execute(const Command& c, std::ostream& out);
  Game& GetGame() { return *game_; }
  ScriptPlayer& Player() { return *player_; }
  const VirtualClock& GetClock() const { return clock_; }
  // The game's keyboard, wall clock and the sounds and boxes kept for the
  // dumps (a network game steps the game and goes back with them).
  SimKeyboard& Keys() { return keyboard_; }
  VirtualClock& WallClock() { return clock_; }
  SoundRecorder& KeptSounds() { return sounds_; }
  MessageRecorder& KeptMessages() { return messages_; }
  // Dumps also carry the runner's resident memory (for soak runs).
  bool report_memory = false;

 private:
  SimKeyboard keyboard_;
  VirtualClock clock_;
  SoundRecorder sounds_;
  MessageRecorder messages_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<ScriptPlayer> player_;
};

}  // namespace zv::sim
