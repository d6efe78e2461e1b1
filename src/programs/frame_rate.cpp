/*
 * Turns a count of frames and the time they took into caption text.
 */
#include "programs/frame_rate.h"

#include <cstdio>

namespace zv {

std::string FormatFrameRate(const std::string& pattern, double frames_per_second) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.1f FPS", frames_per_second);
  std::string caption = pattern;
  const size_t at = caption.find("%FPS");
  // Only the first "%FPS" is replaced; a pattern without one comes back unchanged.
  if (at != std::string::npos) caption.replace(at, 4, rate);
  return caption;
}

bool FrameRateReadout::Count(double now, std::string& caption) {
  ++frames_;
  const double elapsed = now - since_;
  if (elapsed < 1.0) return false;
  // Divides by the time really passed: 90 frames in 1.5 s give 60.0.
  caption = FormatFrameRate(pattern_, static_cast<double>(frames_) / elapsed);
  frames_ = 0;
  since_ = now;
  return true;
}

}  // namespace zv
