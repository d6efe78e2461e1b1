#include "core/sound_library.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace zv {
namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

double WavDuration(std::span<const unsigned char> wav) {
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("not a RIFF WAVE file");
  uint32_t rate = 0, block_align = 0;
  size_t pos = 12;
  while (pos + 8 <= wav.size()) {
    const unsigned char* chunk = wav.data() + pos;
    const uint32_t size = Le32(chunk + 4);
    if (size > wav.size() - pos - 8) throw std::runtime_error("WAV chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      rate = Le32(chunk + 12);
      block_align = Le16(chunk + 20);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (rate == 0 || block_align == 0) throw std::runtime_error("WAV data before a valid format chunk");
      return double(size / block_align) / rate;
    }
    pos += 8 + size + (size & 1);
  }
  throw std::runtime_error("WAV file has no data chunk");
}

const Sample& SoundLibrary::Add(std::string name, std::span<const unsigned char> wav) {
  auto s = std::make_unique<Sample>();
  s->name = std::move(name);
  s->wav = wav;
  s->duration = WavDuration(wav);
  samples_.push_back(std::move(s));
  return *samples_.back();
}

const Sample* SoundLibrary::Find(std::string_view name) const {
  for (const auto& s : samples_)
    if (s->name == name) return s.get();
  return nullptr;
}

}  // namespace zv
