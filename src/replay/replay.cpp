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

Replay::Replay(std::string text, Build build) : text_(std::move(text)), reader_(text_) {
  next_ = reader_.Next();
  if (!next_ || next_->op != Op::Recording)
    throw ScriptError(next_ ? next_->line : 1,
                      "not a recording: it does not start with `recording full` or "
                      "`recording duel`");
  const Build recorded = next_->word == "duel" ? Build::Duel : Build::Full;
  if (recorded != build)
    throw ScriptError(next_->line, std::string("a recording of ") + ProgramOf(recorded) + ", not of " +
                                       ProgramOf(build) + ": watch it with " + ProgramOf(recorded) +
                                       " --replay");
  next_.reset();
}

bool Replay::Ahead() {
  if (next_) return true;
  if (over_) return false;
  try {
    next_ = reader_.Next();
  } catch (const ScriptError& e) {
    problem_ = e.what();
  }
  if (next_) {
    if (IsRecordedCommand(next_->op)) return true;
    problem_ = "line " + std::to_string(next_->line) + ": a command that programs do not record";
    next_.reset();
  }
  over_ = true;
  return false;
}

double Replay::Due(const Command& c, const ScriptPlayer& player) const {
  if (c.op == Op::SetWall) return c.numbers[0];
  if (c.op == Op::Ticks) return std::max(now_, player.NextTickEnd());
  if (c.op == Op::Frame) return std::max(now_, last_frame_ + c.numbers[0]);
  return now_;
}

void Replay::ReturnTo(const Place& place) {
  reader_ = place.reader;
  next_ = place.next;
  now_ = place.now;
  last_frame_ = place.last_frame;
  ticks_left_ = place.ticks_left;
  over_ = place.over;
  problem_ = place.problem;
}

void Replay::PlayUntil(double wall, ScriptPlayer& player) {
  while (Ahead()) {
    const double due = Due(*next_, player);
    if (due > wall) return;
    now_ = std::max(now_, due);
    if (next_->op == Op::Frame) last_frame_ = now_;
    if (next_->op == Op::Ticks) {
      // A run of ticks plays one tick at a time, each at its own time.
      if (ticks_left_ == 0) ticks_left_ = static_cast<long>(next_->numbers[0]);
      Command one = *next_;
      one.numbers[0] = 1;
      player.Execute(one);
      if (--ticks_left_ > 0) continue;
    } else {
      player.Execute(*next_);
    }
    next_.reset();
  }
}

}  // namespace zv::sim
