/*
 * Turns each parsed command into calls on the game, first handing the keyboard the keys of the
 * commands that let frames, timers or ticks go by. Time passes in two ways. A `run` moves the wall
 * clock from one due event to the next, while `ticks` leaves the stepping to the tick driver. Both
 * call `after_step` after each step and stop as soon as the game has closed.
 */
#include "replay/script_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace zv::sim {

void ScriptPlayer::Execute(const Command& c) {
  if (c.op == Op::SetWall) {
    clock_.wall = c.numbers[0];
    return;
  }
  if (game_.Closed()) return;
  switch (c.op) {
    case Op::Frame:
      keyboard_.Hold(c.keys);
      game_.RunFrame(c.numbers[0]);
      break;
    case Op::Timer:
      keyboard_.Hold(c.keys);
      game_.FireTimer(c.word);
      break;
    // With the clock at 999999990, a run of 10 seconds ends on the limit and is let through, one
    // of 11 is refused. The test precedes `Hold`, so a refused run changes neither keys nor clock.
    case Op::Run:
      // Beyond this a frame step could be lost in the clock's rounding.
      if (clock_.wall + c.numbers[0] > kMostSeconds)
        throw ScriptError(c.line, "the wall clock must not pass 1000000000 seconds");
      keyboard_.Hold(c.keys);
      Run(c.numbers[0], c.numbers[1]);
      break;
    case Op::CreateShip: {
      const auto slot = static_cast<size_t>(c.numbers[0]);
      const Vector4 pos = MakePoint(float(c.numbers[1]), float(c.numbers[2]), float(c.numbers[3]));
      // A ship that cannot be created puts up a message and the script goes on with its next
      // command.
      try {
        game_.CreateShip(static_cast<int>(slot), pos, static_cast<int32_t>(c.numbers[4]));
      } catch (const std::exception& e) {
        messages_.ShowStandardError(e.what());
      }
      break;
    }
    case Op::SetShip:
      SetShip(c);
      break;
    case Op::SetKills:
      game_.SetKills(static_cast<int>(c.numbers[0]), static_cast<int>(c.numbers[1]));
      break;
    case Op::SetClock:
      game_.SetMatchClock(static_cast<float>(c.numbers[0]));
      break;
    case Op::SetMatch:
      // `WithMatchOption` works on a copy, so the game receives a whole set of options in which
      // one differs.
      game_.SetMatchOptions(WithMatchOption(game_.match_options, c));
      break;
    case Op::SetWindow:
      game_.SetWindowSize(static_cast<int>(c.numbers[0]), static_cast<int>(c.numbers[1]));
      break;
    case Op::MenuShow:
      game_.SetMenuVisible(true);
      break;
    case Op::MenuHide:
      game_.SetMenuVisible(false);
      break;
    case Op::MenuSelect:
      game_.SelectMenuEntry(static_cast<int>(c.numbers[0]));
      break;
    case Op::Close:
      game_.Close();
      break;
    case Op::Tap:
      keyboard_.Tap(c.keys);
      break;
    case Op::Ticks:
      PlayTicks(c, static_cast<int64_t>(c.numbers[0]));
      break;
    case Op::Layout:  // the same physical keys work in either layout
    case Op::Recording:
    case Op::SetWall:
    case Op::Dump:
    case Op::DumpAsteroids:
      break;
  }
}

// The first number is the slot and the values start at index 1. The order of the tests matters:
// fields named before the `has_model` test can be set on a ship without a model, while `pos` and
// `roll` need one and otherwise lead to the message.
void ScriptPlayer::SetShip(const Command& c) {
  Ship& s = game_.ShipToSetUp(static_cast<int>(c.numbers[0]));
  const auto v = [&](size_t i) { return static_cast<float>(c.numbers[i]); };
  if (c.word == "life") s.life = v(1);
  else if (c.word == "Shield_Energy") s.shield = v(1);
  else if (c.word == "Ammo_Energy") s.ammo = v(1);
  else if (c.word == "Fuel") s.fuel = v(1);
  else if (c.word == "AI_Active") s.bot_active = c.numbers[1] != 0;
  else if (c.word == "V") s.velocity = MakeVector(v(1), v(2), v(3));
  else if (!s.has_model) messages_.ShowStandardError("ship " + std::to_string(int(c.numbers[0])) + " has no model");
  else if (c.word == "pos") s.pose.position = MakePoint(v(1), v(2), v(3));
  else if (c.word == "roll") s.pose.Roll(v(1));
}

// Advances the wall clock: timers fire when due, frames are due every 1/fps
// of wall time while the frame driver runs; a timer due at the same instant
// as a frame fires first.
void ScriptPlayer::Run(double seconds, double fps) {
  const double start = clock_.wall;
  const double end = start + seconds;
  const double step = 1.0 / fps;
  // Due times are multiplied out from `start` instead of summed, so rounding does not pile up over
  // a long run. From 0 at 4 fps for 1 second, frames fall at 0.25, 0.5, 0.75 and 1; none falls at
  // the start.
  int64_t next_frame = 1;  // frames due at start + k * step
  for (;;) {
    if (game_.Closed()) return;
    const double frame_due = start + static_cast<double>(next_frame) * step;
    const double timer_due = game_.NextTimerDue();
    const bool frames_on = game_.FramesRunning();
    const double due = std::min(timer_due, frames_on ? frame_due : INFINITY);
    // The tolerance keeps an event that rounding put just past `end` in this run.
    if (due > end + IntervalTimer::kSameInstant) break;
    // An overdue timer fires at the present time; the clock is not set back to its due time.
    if (due > clock_.wall) clock_.wall = due;
    game_.FireDueTimers(clock_.wall);
    // Asked again because a timer that just fired may have started or stopped the frames.
    if (game_.FramesRunning() && frame_due <= clock_.wall) game_.RunFrameAt(clock_.wall);
    // The next frame is the first one due after now (a pause may have
    // moved the clock past several).
    while (start + static_cast<double>(next_frame) * step <= clock_.wall) ++next_frame;
    if (after_step) after_step();
  }
  // Covers the stretch after the last event. A game that closes during the run returns earlier,
  // leaving the clock at that moment.
  if (clock_.wall < end) clock_.wall = end;
}

void ScriptPlayer::PlayTicks(const Command& c, int64_t count) {
  if (game_.Closed()) return;
  KeySet keys{};
  // A key listed twice sets the same flag twice, which does no harm.
  for (const Key key : c.keys) keys[static_cast<size_t>(key)] = true;
  keyboard_.HoldForTicks(keys);
  RunTicks(count);
}

void ScriptPlayer::RunTicks(int64_t count) {
  for (int64_t i = 0; i < count && !game_.Closed(); ++i) {
    driver_.RunTick();
    if (after_step) after_step();
  }
}

}  // namespace zv::sim
