#include "assets/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "assets/image_reader.h"

namespace zv {
namespace {

float Intensity(const uint8_t* px) { return (float(px[0]) + float(px[1]) + float(px[2])) / (3.0f * 255.0f); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void CheckSize(int width, int height, int max_side, const std::string& what) {
  if (width <= max_side && height <= max_side) return;
  throw std::runtime_error("picture " + what + " is " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels, larger than the largest texture (" +
                           std::to_string(max_side) + " x " + std::to_string(max_side) + ")");
}

// The system's stb_image (2.27) trusts the code counts of a JPEG Huffman
// table: a table of more than 256 codes overruns its arrays. Only a broken
// or hostile file has one, so such a file is refused before stb reads it.
// The walk follows the markers as stb does, also between the scans of a
// progressive JPEG; bytes past the end read as 0, as in stb.
bool HuffmanTablesFit(std::span<const unsigned char> b) {
  const auto at = [&](size_t k) -> size_t { return k < b.size() ? b[k] : 0; };
  if (at(0) != 0xFF || at(1) != 0xD8) return true;  // not a JPEG
  size_t i = 2;
  while (i + 1 < b.size()) {
    const size_t marker = at(i + 1);
    // Entropy-coded bytes, fill bytes, stuffed zeros and the markers that
    // carry no segment.
    if (at(i) != 0xFF || marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;
      continue;
    }
    const size_t length = at(i + 2) << 8 | at(i + 3);
    if (marker == 0xC4) {
      for (size_t table = i + 4; table < i + 2 + length;) {
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
        if (codes > 256) return false;
        table += 17 + codes;
      }
    }
    i += 2 + length;
  }
  return true;
}

}  // namespace

Picture DecodePicture(std::span<const unsigned char> bytes, const std::string& what, int max_side) {
  if (!HuffmanTablesFit(bytes))
    throw std::runtime_error("cannot decode picture " + what + ": a Huffman table of more than 256 codes");
  int w = 0, h = 0;
  // The header alone tells the size; a picture whose header the reader
  // cannot read ahead is checked once decoded.
  if (image_reader::Info(bytes, w, h)) CheckSize(w, h, max_side, what);
  const std::unique_ptr<unsigned char, void (*)(void*)> data(image_reader::LoadRgba(bytes, w, h),
                                                             image_reader::Free);
  if (!data) throw std::runtime_error("cannot decode picture " + what + ": " + image_reader::FailureReason());
  if (w <= 0 || h <= 0) throw std::runtime_error("cannot decode picture " + what + ": no pixels");
  CheckSize(w, h, max_side, what);
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  // Bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&p.rgba[row * y], data.get() + row * (h - 1 - y), row);
  return p;
}

void ApplyAlphaRule(Picture& p, AlphaRule rule) {
  if (rule == AlphaRule::AsStored || p.rgba.empty()) return;
  // The top-left pixel is the last row's first pixel.
  uint8_t key[3];
  std::memcpy(key, p.Pixel(0, p.height - 1), 3);
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    uint8_t* px = &p.rgba[i];
    switch (rule) {
      case AlphaRule::Opaque:
        px[3] = 255;
        break;
      case AlphaRule::Intensity:
        px[3] = ToByte(Intensity(px));
        break;
      case AlphaRule::SqrtIntensity:
        px[3] = ToByte(std::sqrt(Intensity(px)));
        break;
      case AlphaRule::BlackTransparent:
        px[3] = (px[0] | px[1] | px[2]) == 0 ? 0 : 255;
        break;
      case AlphaRule::TopLeftTransparent:
        px[3] = std::memcmp(px, key, 3) == 0 ? 0 : 255;
        break;
      case AlphaRule::AsStored:
        break;
    }
  }
}

void ApplyBrightnessGamma(Picture& p, float brightness, float gamma) {
  if (brightness == 1.0f && gamma == 1.0f) return;
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) {
    const float bright = std::min(1.0f, float(v) / 255.0f * brightness);
    table[v] = ToByte(gamma > 0 ? std::pow(bright, 1.0f / gamma) : bright);
  }
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) p.rgba[i + c] = table[p.rgba[i + c]];
}

void MakeNormalMap(Picture& p, float scale) {
  const int w = p.width, h = p.height;
  std::vector<float> height(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) height[static_cast<size_t>(y) * w + x] = Intensity(p.Pixel(x, y));
  // Central differences, wrapping at the edges so the map tiles.
  const auto at = [&](int x, int y) { return height[static_cast<size_t>((y + h) % h) * w + (x + w) % w]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * 255.0f * scale;
      const float dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * 255.0f * scale;
      const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
      uint8_t* px = p.Pixel(x, y);
      px[0] = ToByte((-dx / len) * 0.5f + 0.5f);
      px[1] = ToByte((-dy / len) * 0.5f + 0.5f);
      px[2] = ToByte((1.0f / len) * 0.5f + 0.5f);
    }
  }
}

Picture HalfSize(const Picture& p) {
  Picture half;
  half.width = std::max(1, p.width / 2);
  half.height = std::max(1, p.height / 2);
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  const auto at = [&](int x, int y, int c) {
    return int(p.rgba[(static_cast<size_t>(std::min(y, p.height - 1)) * p.width + std::min(x, p.width - 1)) * 4 + c]);
  };
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c)
        half.Pixel(x, y)[c] = static_cast<uint8_t>(
            (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
            4);
  return half;
}

void PreparePicture(Picture& p, const Material& m) {
  ApplyAlphaRule(p, m.alpha);
  ApplyBrightnessGamma(p, m.brightness, m.gamma);
  if (m.normal_map_scale > 0) MakeNormalMap(p, m.normal_map_scale);
}

}  // namespace zv
