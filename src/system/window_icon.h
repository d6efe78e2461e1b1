// Reads the window icon the programs carry: a Windows icon file whose first
// image is a 32-bit bitmap (or a PNG).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zv {

struct IconImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Throws std::runtime_error when the bytes are not such an icon.
IconImage DecodeIcon(std::span<const unsigned char> ico);

}  // namespace zv
