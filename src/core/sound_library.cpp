/*
 * Keeps WAV samples in a list searched by name, earliest duplicate first.
 */
#include "core/sound_library.h"

#include "core/wav.h"

namespace zv {

const Sample& SoundLibrary::Add(std::string name, std::span<const unsigned char> wav) {
  auto s = std::make_unique<Sample>();
  s->name = std::move(name);
  // Only a view: the bytes must outlive the sample.
  s->wav = wav;
  // Throws before the push, so a bad file adds nothing.
  s->duration = ReadWav(wav).Duration();
  samples_.push_back(std::move(s));
  return *samples_.back();
}

const Sample* SoundLibrary::Find(std::string_view name) const {
  for (const auto& s : samples_)
    if (s->name == name) return s.get();
  return nullptr;
}

}  // namespace zv
