// T_TimeR_0: the countdown record with which the game measures delays and
// repeat intervals in frame time. Its owner calls one operation per frame
// with the frame's elapsed time; a result of exactly 0 means the countdown
// has run out.
#pragma once

namespace zv {

struct T_TimeR_0 {
  double Time_ = 0;             // time left in the current countdown
  double Time_Negative_ = 0;    // time elapsed since TimeAut_ restarted it
  double Time_DELAY = 0;        // interval of the latest TimeAut_Save_DeltaTime / TimeAut_end
  double Delta_Time_Save = 0;   // frame time added up since the last restart

  // Repeating interval that restarts itself on the call that finds it at 0.
  float TimeAut_(float DeltaTime, float TimeX);
  // Repeating interval that also adds up frame time; TimeX = 0 restarts it on
  // every call.
  double TimeAut_Save_DeltaTime(double DeltaTime, double TimeX);
  // One-shot countdown started by writing Time_; never restarts.
  float TimeAut_end(float DeltaTime, float TimeX);
};

}  // namespace zv
