// The countdown with which the game measures delays and repeat intervals in
// frame time. Its owner calls one operation per frame with the frame's
// elapsed time; a result of exactly 0 means the countdown has run out.
#pragma once

namespace zv {

struct Countdown {
  double left = 0;         // time left in the current countdown
  double elapsed = 0;      // time since Repeating restarted it
  double interval = 0;     // interval of the latest RepeatingWithTotal / OneShot
  double total = 0;        // frame time added up since the last restart

  // Repeating interval that restarts itself on the call that finds it at 0.
  float Repeating(float delta_time, float every);
  // Repeating interval that also adds up frame time; every = 0 restarts it on
  // every call.
  double RepeatingWithTotal(double delta_time, double every);
  // One-shot countdown started by writing `left`; never restarts.
  float OneShot(float delta_time, float every);
};

}  // namespace zv
