/*
 * Counts Time_ down by the frame time and stops it at 0; the repeating forms reload it first, so
 * the restarting call already spends its own frame.
 */
#include "timers/Mod_XXX_Timer.h"

namespace zv {

// With TimeX = 1 and DeltaTime = 0.5 the results run 0.5, 0, 0.5, 0.
float T_TimeR_0::TimeAut_(float DeltaTime, float TimeX) {
  if (Time_ == 0) {
    Time_ = TimeX;
    Time_Negative_ = 0;
  }
  Time_ = Time_ - DeltaTime;
  Time_Negative_ = Time_Negative_ + DeltaTime;
  if (!(Time_ > 0)) Time_ = 0;
  if (Time_Negative_ >= TimeX) Time_Negative_ = TimeX;
  return static_cast<float>(Time_);
}

double T_TimeR_0::TimeAut_Save_DeltaTime(double DeltaTime, double TimeX) {
  if (Time_ == 0 || TimeX == 0) {
    Time_ = TimeX;
    Delta_Time_Save = DeltaTime;
  }
  Time_DELAY = TimeX;
  Time_ = Time_ - DeltaTime;
  Delta_Time_Save = Delta_Time_Save + DeltaTime;
  if (!(Time_ > 0)) Time_ = 0;
  return Time_;
}

float T_TimeR_0::TimeAut_end(float DeltaTime, float TimeX) {
  Time_DELAY = TimeX;
  if (Time_ >= 0) Time_ = Time_ - DeltaTime;
  if (Time_ < 0) Time_ = 0;
  return static_cast<float>(Time_);
}

}  // namespace zv
