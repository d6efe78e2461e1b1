/*
 * Times frames through a ring of slots. Begin and End fill the slot at next_, and Take empties the
 * one at oldest_ once the driver has finished it, so results come out in frame order without
 * stalling.
 */
#include "render/frame_work_timer.h"

namespace zv {

FrameWorkTimer::FrameWorkTimer() {
  GLint bits = 0;
  // Zero bits means the driver has no usable timestamp counter.
  glGetQueryiv(GL_TIMESTAMP, GL_QUERY_COUNTER_BITS, &bits);
  has_timestamps_ = bits > 0;
  if (!has_timestamps_) return;
  for (Slot& s : slots_) {
    glGenQueries(1, &s.begin_query);
    glGenQueries(1, &s.end_query);
  }
}

FrameWorkTimer::~FrameWorkTimer() {
  if (!has_timestamps_) return;
  for (Slot& s : slots_) {
    glDeleteQueries(1, &s.begin_query);
    glDeleteQueries(1, &s.end_query);
  }
}

void FrameWorkTimer::Begin() {
  // A second Begin before End simply overwrites the first start.
  begin_ = Clock::now();
  began_ = true;
  if (has_timestamps_) glQueryCounter(slots_[next_].begin_query, GL_TIMESTAMP);
}

void FrameWorkTimer::End() {
  if (!began_) return;
  began_ = false;
  Slot& s = slots_[next_];
  // All slots in flight: the oldest frame's figure is dropped.
  if (s.pending) oldest_ = (oldest_ + 1) % kInFlight;
  // Read before the end query is issued, so that call is not counted.
  s.thread_seconds = std::chrono::duration<double>(Clock::now() - begin_).count();
  if (has_timestamps_) glQueryCounter(s.end_query, GL_TIMESTAMP);
  s.pending = true;
  next_ = (next_ + 1) % kInFlight;
}

std::optional<double> FrameWorkTimer::Take() {
  Slot& s = slots_[oldest_];
  if (!s.pending) return std::nullopt;
  double drawing = 0;
  if (has_timestamps_) {
    GLint ready = 0;
    // The begin query was issued earlier, so once the end result is there, reading both does not
    // wait.
    glGetQueryObjectiv(s.end_query, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) return std::nullopt;
    GLint64 begin = 0, end = 0;
    glGetQueryObjecti64v(s.begin_query, GL_QUERY_RESULT, &begin);
    glGetQueryObjecti64v(s.end_query, GL_QUERY_RESULT, &end);
    drawing = static_cast<double>(end - begin) * 1e-9;
  }
  s.pending = false;
  oldest_ = (oldest_ + 1) % kInFlight;
  return s.thread_seconds + drawing;
}

}  // namespace zv
