// Pictures, samples and the window icon that the programs carry inside
// themselves. The table is generated at build time from the files the asset
// generator writes; names are the library names (UTF-8), e.g. "Vibro.WAV",
// "1q.jpg", "NET.bmp", "icon.ico".
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zv {

struct EmbeddedAsset {
  const char* name;
  const unsigned char* data;
  size_t size;
};

// Returns nullptr when no asset of that name is carried.
const EmbeddedAsset* FindEmbeddedAsset(std::string_view name);

// All carried assets, for listing.
std::span<const EmbeddedAsset> EmbeddedAssets();

}  // namespace zv
