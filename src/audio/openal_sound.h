// Positional sound on OpenAL Soft: a fixed set of sources; each sound start
// takes a free one at its node, follows the node while it plays and frees
// the source when done. The listener sits at a camera, facing where it looks.
// Without a sound device the game runs silently.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "core/scene_objects.h"
#include "core/services.h"
#include "core/sound_library.h"

namespace zv {

class AlSound : public SoundOutput {
 public:
  // Opens the default device with `channels` sources; on failure says so in
  // one line on standard error and stays silent.
  explicit AlSound(int channels);
  ~AlSound() override;
  AlSound(const AlSound&) = delete;
  AlSound& operator=(const AlSound&) = delete;

  bool Active() const { return context_ != nullptr; }
  // Makes a buffer of every sample of the library.
  void Load(const SoundLibrary& library);
  void SetListener(const CameraNode* camera) { listener_ = camera; }
  // The master volume, 0 (silent) to 1 (full, with headroom for the mix).
  void SetMasterGain(float gain);

  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  // Moves the listener to its camera and every playing source to its node;
  // frees the sources that have finished.
  void Update();
  int Playing() const;

 private:
  struct Voice {
    ALuint source = 0;
    const Node* node = nullptr;  // nullptr: free
  };
  struct Buffer {
    std::string name;
    ALuint id;
  };
  void Release(Voice& v);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<Voice> voices_;
  std::vector<Buffer> buffers_;
  const CameraNode* listener_ = nullptr;
};

}  // namespace zv
