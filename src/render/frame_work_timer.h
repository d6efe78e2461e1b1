// How long each frame's work takes: the drawing thread's time from the
// start of its turn until its picture is handed over at the swap, and the
// driver's time drawing that picture (GL timestamps, read some frames later
// so that nothing waits for them). Waits for the display at the swap count
// in neither. The two are added: a software rasteriser draws after the
// thread has handed over; a graphics card draws alongside it, and the sum
// then errs on the safe side.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <optional>

namespace zv {

class FrameWorkTimer {
 public:
  // Needs a current GL context; without timestamp queries only the
  // thread's time counts.
  FrameWorkTimer();
  ~FrameWorkTimer();
  FrameWorkTimer(const FrameWorkTimer&) = delete;
  FrameWorkTimer& operator=(const FrameWorkTimer&) = delete;

  // The frame's turn begins (again, after a wait for events).
  void Begin();
  // Everything of the frame's picture has been handed to the driver.
  void End();
  // The work of the oldest frame not yet taken whose picture is finished,
  // in seconds; none while it is still being drawn.
  std::optional<double> Take();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kInFlight = 4;
  struct Slot {
    GLuint begin_query = 0, end_query = 0;
    double thread_seconds = 0;
    bool pending = false;
  };
  std::array<Slot, kInFlight> slots_{};
  size_t next_ = 0;    // the slot the next frame uses
  size_t oldest_ = 0;  // the oldest pending slot
  Clock::time_point begin_{};
  bool began_ = false;
  bool has_timestamps_ = false;
};

}  // namespace zv
