// The sound data of a RIFF WAV file holding uncompressed PCM.
#pragma once

#include <span>

namespace zv {

struct WavPcm {
  int channels = 0, rate = 0, bits = 0;
  std::span<const unsigned char> data;
  // Seconds of sound.
  double Duration() const;
};

// Walks the file's chunks (skipping any it does not need, such as "fact");
// throws std::runtime_error on anything but 8- or 16-bit PCM.
WavPcm ReadWav(std::span<const unsigned char> file);

}  // namespace zv
