// Pictures turned into texture pixels: decoding (JPEG, PNG and BMP, the
// formats the image reader is built with), the material's alpha rule,
// brightness and gamma, and the grey-to-normal-map conversion. Pure CPU
// work, no GL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/material_library.h"

namespace zv {

// RGBA, 8 bits per channel, rows from the bottom of the picture up (the
// order GL textures use, so texture coordinate v = 0 is the bottom edge).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The largest picture side the programs take, whatever the GL driver allows:
// a picture of 8192 x 8192 already needs 256 MiB decoded.
inline constexpr int kLargestPictureSide = 8192;

// Decodes an encoded picture; throws std::runtime_error naming `what` when
// the bytes are not a picture, or when the size its header gives has a side
// above max_side (told before any pixel is decoded, since a small file can
// claim a huge picture).
Picture DecodePicture(std::span<const unsigned char> bytes, const std::string& what,
                      int max_side = kLargestPictureSide);

// Sets each pixel's alpha as the rule says (from the picture as decoded).
void ApplyAlphaRule(Picture& p, AlphaRule rule);

// Multiplies red, green and blue by `brightness` (clamped to white), then
// raises each to the power 1 / gamma on a 0 to 1 scale. Factors of 1 leave
// the picture alone.
void ApplyBrightnessGamma(Picture& p, float brightness, float gamma);

// Treats the picture's intensity as a height field and replaces it with
// tangent-space normals (x, y, z mapped to 0..255), `scale` being the height
// of a full-intensity step in texels.
void MakeNormalMap(Picture& p, float scale);

// The next smaller mipmap level: half the size (at least 1), each pixel the
// rounded mean of the up to four it covers.
Picture HalfSize(const Picture& p);

// Everything a material asks of its picture, in order: alpha rule,
// brightness and gamma, normal map.
void PreparePicture(Picture& p, const Material& m);

}  // namespace zv
