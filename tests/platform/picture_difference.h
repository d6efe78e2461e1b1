// How far one picture of the renderer is from another of the same size, in
// steps of 1/255: the mean over every channel of every pixel, and how many
// pixels have their largest channel difference above a bound.
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>

#include "render/frame_capture.h"

namespace zv {

struct PictureDifference {
  double mean = 0;
  std::array<long, 256> pixels_at{};  // pixels by their largest channel difference

  double ShareAbove(int bound) const {
    long above = 0, all = 0;
    for (size_t d = 0; d < pixels_at.size(); ++d) {
      all += pixels_at[d];
      if (static_cast<int>(d) > bound) above += pixels_at[d];
    }
    return all ? double(above) / double(all) : 0;
  }
};

inline PictureDifference Compare(const Capture& a, const Capture& b) {
  PictureDifference d;
  long sum = 0;
  for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    int largest = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int step = std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
      sum += step;
      largest = std::max(largest, step);
    }
    ++d.pixels_at[static_cast<size_t>(largest)];
  }
  d.mean = a.rgb.empty() ? 0 : double(sum) / double(a.rgb.size());
  return d;
}

}  // namespace zv
