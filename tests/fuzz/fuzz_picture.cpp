// Picture-file bytes through the decoder and the steps a material asks of a
// picture, as the renderer prepares textures.
#include <cstdint>
#include <exception>
#include <span>

#include "assets/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small largest side keeps every input quick; headers that claim more
  // are refused before decoding, as in the game.
  constexpr int kLargestSide = 512;
  try {
    zv::Picture p = zv::DecodePicture(std::span(data, size), "fuzz input", kLargestSide);
    zv::Material m;
    m.alpha = zv::AlphaRule::TopLeftTransparent;
    m.brightness = 2;
    m.gamma = 0.5f;
    m.normal_map_scale = 0.1f;
    zv::PreparePicture(p, m);
    while (p.width > 1 || p.height > 1) p = zv::HalfSize(p);
  } catch (const std::exception&) {
  }
  return 0;
}
