// The sound tests' output: OpenAL Soft's wave-file backend (set up in the
// tests' environment) mixes in real time into SOUND_TEST_WAVE, which is
// finished when the device closes and then read back.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/wav.h"
#include "audio/openal_sound.h"

namespace zv {

// 16-bit stereo frames, left and right interleaved.
inline std::vector<int16_t> RecordedSamples() {
  std::ifstream in(SOUND_TEST_WAVE, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  const WavPcm pcm = ReadWav(file);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.bits, 16);
  std::vector<int16_t> samples(pcm.data.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(pcm.data[2 * i] | pcm.data[2 * i + 1] << 8);
  return samples;
}

// Lets the device mix in real time while sources follow their nodes.
inline void Play(AlSound& sound, double seconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    sound.Update();
    SDL_Delay(10);
  }
}

}  // namespace zv
