// Records a game as the runner script that replays it. The recorder stands
// between the platform's keyboard and the game: at the start of each frame
// it reads every key as held, at each interval timer's tick every key as
// the menu poll sees it, writes that down with the frame's deltaTime or the
// tick's wall time, and the game then reads exactly the keys written down.
// The program tells it of the window's size and of the close request;
// everything else the game does follows from these lines.
#pragma once

#include <array>
#include <string_view>

#include "match/game.h"
#include "sim/background_writer.h"

namespace zv::sim {

class Recorder : public Keyboard {
 public:
  Recorder(Keyboard& keyboard, Clock& clock, BackgroundWriter& out)
      : keyboard_(keyboard), clock_(clock), out_(out) {}
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The header (the program, its version, its build and `when` the
  // recording was made), the window's size; from here on every frame and
  // timer tick of the game is written down. The game must have this
  // recorder as its keyboard.
  void Begin(Game& game, std::string_view program, std::string_view when, int width, int height);
  void WindowSized(int width, int height);
  void CloseRequested();
  // The program's end at this wall time: the last lines, a dump to compare.
  void End(double wall);

  bool IsDown(Key key) const override { return held_[static_cast<size_t>(key)]; }
  bool IsDownForPoll(Key key) const override { return held_[static_cast<size_t>(key)]; }
  void PollDone() override { keyboard_.PollDone(); }

 private:
  void Frame(double delta_time);
  void Tick(const IntervalTimer& timer);

  Keyboard& keyboard_;
  Clock& clock_;
  BackgroundWriter& out_;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
};

}  // namespace zv::sim
