// The game state as one line of JSON, in the runner's format.
#pragma once

#include <string>

#include "replay/headless_services.h"

namespace zv {
class Game;
}

namespace zv::sim {

struct DumpSources {
  const Game& game;
  const VirtualClock& clock;
  SoundRecorder& sounds;      // emptied by the dump
  MessageRecorder& messages;  // emptied by the dump
  bool closed;
  bool report_memory;  // add the runner's resident memory (varies run to run)
};

std::string DumpState(const DumpSources& src, bool with_asteroids);

}  // namespace zv::sim
