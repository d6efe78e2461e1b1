// Reads back the drawn frame and writes it as a PNG (tests, benchmark and
// the screenshots of the docs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct Capture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The back buffer's pixels after drawing (before the swap).
Capture CaptureFrame(int width, int height);
// Writes the capture, scaled down by a whole `shrink` factor; false on failure.
bool WritePng(const Capture& c, const std::string& path, int shrink = 1);

}  // namespace zv
