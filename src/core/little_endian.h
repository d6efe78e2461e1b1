// Little-endian numbers in file formats (WAV, icons).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

inline uint32_t ReadU16(std::span<const unsigned char> b, size_t at) { return b[at] | (b[at + 1] << 8); }
inline uint32_t ReadU32(std::span<const unsigned char> b, size_t at) {
  return ReadU16(b, at) | (ReadU16(b, at + 2) << 16);
}

}  // namespace zv
