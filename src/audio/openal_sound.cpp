/*
 * Plays samples at scene nodes through a fixed pool of OpenAL sources. The constructor sets up
 * device, context and sources, Load turns the library into named buffers, and Start ties a buffer
 * and a node to a free source. Update then moves playing sources along with their nodes and
 * returns finished ones to the pool. A null context marks silent mode, in which these calls do
 * nothing.
 */
#include "audio/openal_sound.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/camera_view.h"
#include "core/wav.h"

namespace zv {
namespace {

void SetPosition(ALuint source, const Node& node) {
  const Vector4 p = node.AbsolutePosition();
  alSource3f(source, AL_POSITION, p.x, p.y, p.z);
}

// Runs `open` with standard error sent nowhere: the audio libraries report
// every backend they try and fail there, and one line of our own says it all.
template <class Open>
auto Quietly(Open open) {
  // Flushed before each switch of the descriptor, so that buffered text ends up on the side it was
  // written for.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  // If /dev/null cannot be opened, standard error stays as it is and the call still runs.
  if (null >= 0) dup2(null, STDERR_FILENO);
  auto result = open();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return result;
}

// Every sample is made equally loud with its peaks below full scale, but
// several loud sounds at once near the listener add up past it: the master
// gain leaves the mix 6 dB of headroom.
constexpr float kMixHeadroom = 0.5f;

}  // namespace

AlSound::AlSound(int channels) {
  device_ = Quietly([] { return alcOpenDevice(nullptr); });
  if (device_) context_ = alcCreateContext(device_, nullptr);
  // The context must be current before any al call. On failure both pointers go back to null,
  // which Active() and the early returns rely on.
  if (!context_ || !alcMakeContextCurrent(context_)) {
    std::fprintf(stderr, "zorvane: no sound device, the game runs silently\n");
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return;
  }
  // With a rolloff of 1 the gain is the minimum distance divided by the actual one: minimum 8 at
  // distance 16 gives 0.5. Past the maximum distance it stops falling, so far sounds stay faintly
  // audible.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, kMixHeadroom);
  voices_.resize(static_cast<size_t>(channels));
  for (Voice& v : voices_) alGenSources(1, &v.source);
}

AlSound::~AlSound() {
  if (!context_) return;
  for (Voice& v : voices_) {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source.
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void AlSound::Load(const SoundLibrary& library) {
  if (!context_) return;
  for (const auto& sample : library.Samples()) {
    // A sample that cannot be read is skipped and the rest still load; Start later finds no buffer
    // of that name and returns.
    try {
      const WavPcm pcm = ReadWav(sample->wav);
      const ALenum format = pcm.channels == 1 ? (pcm.bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                              : (pcm.bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
      ALuint id = 0;
      alGenBuffers(1, &id);
      // OpenAL copies the data here, so pcm may go out of scope.
      alBufferData(id, format, pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.rate);
      buffers_.push_back({sample->name, id});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorvane: sample %s is not played: %s\n", sample->name.c_str(), e.what());
    }
  }
}

// Stopping comes first, since a playing source does not accept a change of buffer.
void AlSound::Release(Voice& v) {
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  v.node = nullptr;
}

void AlSound::SetMasterGain(float gain) {
  if (Active()) alListenerf(AL_GAIN, kMixHeadroom * std::clamp(gain, 0.0f, 1.0f));
}

// Keeps the address of the node, which must therefore outlive the voice: Update reads its position
// until the sound ends.
void AlSound::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  if (!context_) return;
  const Buffer* buffer = nullptr;
  for (const Buffer& b : buffers_)
    if (b.name == sample) buffer = &b;
  if (!buffer) return;
  Voice* free_voice = nullptr;
  for (Voice& v : voices_) {
    // A voice that finished since the last Update is reclaimed on the spot, so a new sound need
    // not wait for the next frame.
    if (v.node) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) continue;
      Release(v);
    }
    free_voice = &v;
    break;
  }
  if (!free_voice) return;  // every channel busy: the sound is dropped
  const ALuint s = free_voice->source;
  free_voice->node = &at;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer->id));
  alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
  alSourcef(s, AL_REFERENCE_DISTANCE, min_distance);
  alSourcef(s, AL_MAX_DISTANCE, max_distance);
  alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
  SetPosition(s, at);
  alSourcePlay(s);
}

void AlSound::Update() {
  if (!context_) return;
  if (listener_) {
    const CameraBasis b = CameraBasisOf(*listener_);
    alListener3f(AL_POSITION, b.eye.x, b.eye.y, b.eye.z);
    const ALfloat orientation[6] = {b.forward.x, b.forward.y, b.forward.z, b.up.x, b.up.y, b.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }
  for (Voice& v : voices_) {
    if (!v.node) continue;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
      SetPosition(v.source, *v.node);
    else
      Release(v);
  }
}

// Counts voices holding a node, so a finished sound still counts until Update or Start releases
// it.
int AlSound::Playing() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.node ? 1 : 0;
  return n;
}

}  // namespace zv
