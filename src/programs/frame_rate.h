// The frame-rate readout of the caption: once a second of wall time the
// caption becomes the pattern with "%FPS" replaced by the rate, as in
// "Form1 - 60.0 FPS".
#pragma once

#include <string>

namespace zv {

std::string FormatFrameRate(const std::string& pattern, double frames_per_second);

class FrameRateReadout {
 public:
  FrameRateReadout(std::string pattern, double now) : pattern_(std::move(pattern)), since_(now) {}
  // Counts one drawn frame; when a second has passed, writes the caption,
  // starts counting afresh and returns true.
  bool Count(double now, std::string& caption);

 private:
  std::string pattern_;
  double since_;
  long frames_ = 0;
};

}  // namespace zv
