#include "wav.h"

#include <string_view>

namespace zv::gen {
namespace {

void Put(std::vector<uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate, bool with_fact_chunk) {
  constexpr uint32_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kBlockAlign);
  const uint32_t riff_size = 4 + (8 + 16) + (with_fact_chunk ? 8 + 4 : 0) + 8 + data_bytes;
  std::vector<uint8_t> out;
  Put(out, "RIFF");
  PutU32(out, riff_size);
  Put(out, "WAVE");
  Put(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate) * kBlockAlign);
  PutU16(out, kBlockAlign);
  PutU16(out, kBits);
  if (with_fact_chunk) {
    Put(out, "fact");
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(samples.size()));
  }
  Put(out, "data");
  PutU32(out, data_bytes);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace zv::gen
