/*
 * Reads the back buffer into a top-down RGB capture and writes one as a PNG, averaged down if
 * asked.
 */
#include "render/frame_capture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <stb/stb_image_write.h>

namespace zv {

Capture CaptureFrame(int width, int height) {
  Capture c;
  c.width = width;
  c.height = height;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  // Rows are packed without gaps; at the default alignment of 4, a 5-pixel row of 15 bytes would
  // take 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  c.rgb.resize(rows.size());
  const size_t row = static_cast<size_t>(width) * 3;
  // GL returns the bottom row first, so the rows are turned over.
  for (int y = 0; y < height; ++y) std::memcpy(&c.rgb[row * y], &rows[row * (height - 1 - y)], row);
  return c;
}

bool WritePng(const Capture& c, const std::string& path, int shrink) {
  shrink = std::max(1, shrink);
  // Leftover pixels at the right and bottom are dropped: 1001 wide shrunk by 2 gives 500.
  const int w = c.width / shrink, h = c.height / shrink;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  // Box filter over shrink x shrink pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int dy = 0; dy < shrink; ++dy)
          for (int dx = 0; dx < shrink; ++dx) sum += c.At(x * shrink + dx, y * shrink + dy)[ch];
        out[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<uint8_t>(sum / (shrink * shrink));
      }
  return stbi_write_png(path.c_str(), w, h, 3, out.data(), w * 3) != 0;
}

}  // namespace zv
