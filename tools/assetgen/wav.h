// RIFF WAV files: uncompressed PCM, one channel, 16 bits per sample.
#pragma once

#include <cstdint>
#include <vector>

namespace zv::gen {

// A complete file: "fmt " chunk, an optional "fact" chunk holding the number
// of sample frames, then "data".
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, bool with_fact_chunk);

}  // namespace zv::gen
