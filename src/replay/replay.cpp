/*
 * Plays a recording's commands at the times the recording gives them. The constructor checks the
 * header; PlayUntil then loops, with Ahead reading one command into at_.next, Due working out its
 * time, and the player running it once that time has come. All progress sits in at_, so copying it
 * marks a place and assigning it goes back there.
 */
#include "replay/replay.h"

#include <algorithm>

namespace zv::sim {

const char* ProgramOf(Build build) {
  return build == Build::Duel ? "zorvane-duel" : "zorvane";
}

bool IsRecordedCommand(Op op) {
  switch (op) {
    case Op::Frame:
    case Op::Timer:
    case Op::SetWall:
    case Op::SetWindow:
    case Op::SetMatch:
    case Op::Ticks:
    case Op::Close:
    case Op::Dump:
    case Op::DumpAsteroids:
    case Op::Layout:
      return true;
    default:
      return false;
  }
}

double RecordingLength(std::string_view text) {
  double wall = 0, furthest = 0;
  try {
    ScriptReader reader(text);
    while (const auto c = reader.Next()) {
      if (c->op == Op::SetWall) wall = c->numbers[0];
      if (c->op == Op::Ticks) wall += TickDriver::Seconds(c->numbers[0]);
      if (c->op == Op::Frame) wall += c->numbers[0];
      // A `set wall` may go back, so the peak is kept: wall 10, a frame of 0.5, then wall 9 gives
      // 10.5.
      furthest = std::max(furthest, wall);
    }
  } catch (const ScriptError&) {
    // The replay stops there too.
  }
  return furthest;
}

// The reader is built on the member, not on the parameter, which has been moved from by then;
// text_ is declared before at_ and so is ready first.
Replay::Replay(std::string text, Build build) : text_(std::move(text)), at_{ScriptReader(text_), std::nullopt, 0, 0, 0, false, {}} {
  at_.next = at_.reader.Next();
  if (!at_.next || at_.next->op != Op::Recording)
    throw ScriptError(at_.next ? at_.next->line : 1,
                      "not a recording: it does not start with `recording full` or "
                      "`recording duel`");
  const Build recorded = at_.next->word == "duel" ? Build::Duel : Build::Full;
  if (recorded != build)
    throw ScriptError(at_.next->line, std::string("a recording of ") + ProgramOf(recorded) + ", not of " +
                                       ProgramOf(build) + ": watch it with " + ProgramOf(recorded) +
                                       " --replay");
  // The header is used up here; left in next, it would be handed to the player as the first
  // command.
  at_.next.reset();
}

bool Replay::Ahead() {
  if (at_.next) return true;
  if (at_.over) return false;
  try {
    at_.next = at_.reader.Next();
  } catch (const ScriptError& e) {
    // The throw leaves next empty, so control falls through to set over, and later calls do not
    // read again.
    at_.problem = e.what();
  }
  if (at_.next) {
    if (IsRecordedCommand(at_.next->op)) return true;
    at_.problem = "line " + std::to_string(at_.next->line) + ": a command that programs do not record";
    at_.next.reset();
  }
  at_.over = true;
  return false;
}

double Replay::Due(const Command& c, const ScriptPlayer& player) const {
  if (c.op == Op::SetWall) return c.numbers[0];
  if (c.op == Op::Ticks) return std::max(at_.now, player.NextTickEnd());
  // With the last frame at 5 and a DT of 0.02 the frame is due at 5.02, or at 5.1 if another line
  // has already moved the time there.
  if (c.op == Op::Frame) return std::max(at_.now, at_.last_frame + c.numbers[0]);
  return at_.now;
}

void Replay::PlayUntil(double wall, ScriptPlayer& player) {
  while (Ahead()) {
    const double due = Due(*at_.next, player);
    if (due > wall) return;
    // A `set wall` that goes back is due at once, but does not take now back with it.
    at_.now = std::max(at_.now, due);
    if (at_.next->op == Op::Frame) at_.last_frame = at_.now;
    if (at_.next->op == Op::Ticks) {
      // A run of ticks plays one tick at a time, each at its own time.
      if (at_.ticks_left == 0) at_.ticks_left = static_cast<int64_t>(at_.next->numbers[0]);
      player.PlayTicks(*at_.next, 1);
      // Until the count runs out the line stays in next, so a return or a Mark halfway through
      // keeps its place: `ticks 3` comes by three times, leaving 2, 1 and 0.
      if (--at_.ticks_left > 0) continue;
    } else {
      player.Execute(*at_.next);
    }
    at_.next.reset();
  }
}

}  // namespace zv::sim
