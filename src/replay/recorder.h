// Records a game as the runner script that replays it. The recorder stands
// between the platform's keyboard and the game: a frame's line holds its
// deltaTime and the keys the game read held in it (reading a key can use up
// a press, so the recorder reads nothing the game does not); a timer tick's
// line, written once its handler has run, holds the keys its handler read
// held, as the menu poll saw them (a tap since the previous poll counts).
// Keys are written by what the game asked for (`MenuNext`, not the key the
// player bound to it), so a replay does not depend on the bindings.
// The program tells it of the window's size and of the close request;
// everything else the game does follows from these lines.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "match/game.h"
#include "replay/line_sink.h"

namespace zv::sim {

class Recorder : public Keyboard {
 public:
  Recorder(Keyboard& keyboard, Clock& clock, LineSink& out)
      : keyboard_(keyboard), clock_(clock), out_(out) {}
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The header (the program, its version, its build and `when` the
  // recording was made), the window's size; from here on every frame and
  // timer tick of the game is written down. The game must have this
  // recorder as its keyboard.
  void Begin(Game& game, std::string_view program, std::string_view when, int width, int height);

  // A recording in ticks of the fixed clock (the programs): the header and
  // the window's size, then one `ticks N KEYS` line for every run of ticks
  // that held the same keys. The recorder is not the game's keyboard then.
  void BeginTicks(Build build, std::string_view program, std::string_view when, int width, int height);
  // One tick ran holding these keys.
  void Tick(const KeySet& held);
  // Writes the run of ticks so far now rather than when the keys change (a
  // network host sends it on at once).
  void FlushTicks();
  void WindowSized(int width, int height);
  // The match options changed from `before` to `after`: a `set match` line
  // for each that changed.
  void MatchOptionsSet(const MatchOptions& before, const MatchOptions& after);
  void CloseRequested();
  // The program's end at this wall time: the last lines, a dump to compare.
  void End(double wall);
  // A dump at this point of the game, on the clock's wall time (a network
  // host asks its guest for the dumps its own script prints).
  void Dump(bool with_asteroids);
  // Writes the line of the frame that ran last now rather than when the
  // next frame or tick starts, so that it can be sent on at once. Nothing
  // may read keys for that frame after this.
  void FrameDone() { EndFrame(); }

  bool IsDown(Key key) const override;
  bool IsDownForPoll(Key key) const override;
  void PollDone() override { keyboard_.PollDone(); }

 private:
  void WriteHeader(Build build, std::string_view program, std::string_view when, int width, int height);
  void Frame(double delta_time);
  void BeginTick();
  // Writes the tick's lines once its handler has run: its keys are known.
  void EndTick(const IntervalTimer& timer);
  // Writes the line of the frame that ran last, once its keys are known.
  void EndFrame();

  Keyboard& keyboard_;
  Clock& clock_;
  LineSink& out_;
  bool in_frame_ = false;
  double frame_time_ = 0;
  double tick_wall_ = 0;         // when the tick running began
  mutable KeySet read_keys_{};  // read held in the frame or tick running
  KeySet run_keys_{};            // held by the run of ticks not yet written
  int64_t run_ticks_ = 0;
};

}  // namespace zv::sim
