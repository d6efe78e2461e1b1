// A recording played back at its own pace, on the recording's wall clock:
// each timer tick at the wall time written before it, each frame its
// deltaTime after the previous frame (and never before the line ahead of
// it). A line that cannot be read, or that a program never records, stops
// the replay there; what came before it has been played.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/battle.h"
#include "replay/script_player.h"
#include "replay/script.h"

namespace zv::sim {

class Replay {
 public:
  // Reads up to the recording's first command; throws ScriptError naming
  // the line when the text is not a recording made by `build`'s program.
  Replay(std::string text, Build build);
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Plays every line due at or before `wall` (seconds on the recording's
  // wall clock).
  void PlayUntil(double wall, ScriptPlayer& player);
  // Nothing is left to play: the end of the recording, or a stop.
  bool Over() const { return at_.over; }
  // Why the replay stopped before the end of the recording ("line N:
  // ..."); empty while it plays and after a complete replay.
  const std::string& Problem() const { return at_.problem; }

  // Where the replay stands in the recording, to come back to later (a
  // viewer that seeks keeps these beside its snapshots of the game).
  struct Place {
    ScriptReader reader;
    std::optional<Command> next;  // read ahead, not played yet
    double now = 0;               // wall time of the line played last
    double last_frame = 0;        // wall time of the frame played last
    int64_t ticks_left = 0;          // of the `ticks` line playing
    bool over = false;
    std::string problem;
  };
  Place Mark() const { return at_; }
  void ReturnTo(const Place& place) { at_ = place; }

 private:
  // The next line to play, read when needed; false when there is none.
  bool Ahead();
  double Due(const Command& c, const ScriptPlayer& player) const;

  const std::string text_;
  Place at_;
};

// How long the recording runs on its wall clock, in seconds: its last
// `set wall` (written at its end), or as far as its ticks and frames reach
// when that is further (a recording cut short has none); up to the first
// line that cannot be read.
double RecordingLength(std::string_view text);

// A command that programs write into recordings (the only ones a replay
// or a network guest plays).
bool IsRecordedCommand(Op op);

// The program that makes recordings of a build.
const char* ProgramOf(Build build);

}  // namespace zv::sim
