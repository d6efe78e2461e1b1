/*
 * Each operation takes the frame's time off `left` and stops at exactly 0, dropping any overshoot.
 */
#include "rules/countdown.h"

namespace zv {

float Countdown::Repeating(float delta_time, float every) {
  if (left == 0) {
    left = every;
    elapsed = 0;
  }
  left = left - delta_time;
  elapsed = elapsed + delta_time;
  // The restart test needs an exact 0; the negated form turns a NaN into 0 too.
  if (!(left > 0)) left = 0;
  if (elapsed >= every) elapsed = every;
  return static_cast<float>(left);
}

double Countdown::RepeatingWithTotal(double delta_time, double every) {
  if (left == 0 || every == 0) {
    left = every;
    total = delta_time;
  }
  interval = every;
  left = left - delta_time;
  total = total + delta_time;
  if (!(left > 0)) left = 0;
  return left;
}

float Countdown::OneShot(float delta_time, float every) {
  interval = every;
  // From 0 a positive frame time goes negative here, and the next line restores 0.
  if (left >= 0) left = left - delta_time;
  if (left < 0) left = 0;
  return static_cast<float>(left);
}

}  // namespace zv
