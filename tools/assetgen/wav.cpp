/*
 * Builds the header chunks and then the samples in one growing buffer, with both sizes worked out
 * first because they are written before the data.
 */
#include "wav.h"

#include "bytes.h"

namespace zv::gen {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, bool with_fact_chunk) {
  constexpr uint32_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kBlockAlign);
  // Counts what follows the first 8 bytes: 100 samples without a fact chunk give 4 + 24 + 8 + 200
  // = 236.
  const uint32_t riff_size = 4 + (8 + 16) + (with_fact_chunk ? 8 + 4 : 0) + 8 + data_bytes;
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  PutU32(out, riff_size);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate) * kBlockAlign);
  PutU16(out, kBlockAlign);
  PutU16(out, kBits);
  if (with_fact_chunk) {
    PutTag(out, "fact");
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(samples.size()));
  }
  PutTag(out, "data");
  PutU32(out, data_bytes);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace zv::gen
