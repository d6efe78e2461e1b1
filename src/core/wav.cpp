/*
 * Finds the format and sample bytes of a RIFF container by walking its chunk list once, then
 * checks the format after the walk. The samples are not copied: the result's data points into the
 * caller's bytes, which must outlive it. Duration divides by the fields that ReadWav has checked,
 * so it needs a WavPcm that was read successfully.
 */
#include "core/wav.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/little_endian.h"

namespace zv {
double WavPcm::Duration() const {
  // Whole sample frames over the rate: 16-bit stereo takes 2 * 16 / 8 = 4 bytes a frame, so 176400
  // bytes at 44100 last one second.
  return static_cast<double>(data.size() / static_cast<size_t>(channels * bits / 8)) / rate;
}

WavPcm ReadWav(std::span<const unsigned char> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not a WAV file");
  WavPcm pcm;
  bool have_format = false, have_data = false;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const uint32_t size = ReadU32(file, at + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > file.size() - body) throw std::runtime_error("WAV chunk runs past the end of the file");
    if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
      // Plain PCM, or the extensible header whose sub-format is PCM.
      const uint32_t tag = ReadU16(file, body);
      const bool extensible_pcm = tag == 0xFFFE && size >= 26 && ReadU16(file, body + 24) == 1;
      if (tag != 1 && !extensible_pcm) throw std::runtime_error("WAV data is not uncompressed PCM");
      pcm.channels = static_cast<int>(ReadU16(file, body + 2));
      pcm.rate = static_cast<int>(ReadU32(file, body + 4));
      pcm.bits = static_cast<int>(ReadU16(file, body + 14));
      have_format = true;
    } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
      pcm.data = file.subspan(body, size);
      have_data = true;
    }
    at = body + size + (size & 1);  // chunks are padded to even lengths
  }
  // Tested only after the walk, so the two chunks may come in either order.
  if (!have_format || !have_data) throw std::runtime_error("WAV file without format or data");
  if ((pcm.bits != 8 && pcm.bits != 16) || pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0)
    throw std::runtime_error("unsupported WAV format");
  return pcm;
}

}  // namespace zv
