// Positional sound through OpenAL Soft's wave-file backend (the test sets it
// up in its environment): the mix lands in a WAV file that is read back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "match/game.h"
#include "platform/al_sound.h"
#include "platform/assimp_mesh_loader.h"
#include "core/wav.h"

namespace zv {
namespace {

struct Levels {
  double left = 0, right = 0;
};

// RMS of each channel of the mixed output (16-bit stereo).
Levels MixedLevels() {
  std::ifstream in(SOUND_TEST_WAVE, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  const WavPcm pcm = ReadWav(file);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.bits, 16);
  Levels l;
  const size_t frames = pcm.data.size() / 4;
  for (size_t i = 0; i < frames; ++i) {
    const auto sample = [&](size_t ch) {
      return double(int16_t(pcm.data[i * 4 + ch * 2] | (pcm.data[i * 4 + ch * 2 + 1] << 8)));
    };
    l.left += sample(0) * sample(0);
    l.right += sample(1) * sample(1);
  }
  l.left = std::sqrt(l.left / double(std::max<size_t>(frames, 1)));
  l.right = std::sqrt(l.right / double(std::max<size_t>(frames, 1)));
  return l;
}

// Lets the device mix in real time while sources follow their nodes.
void Play(AlSound& sound, double seconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (SDL_GetTicks64() < end) {
    sound.Update();
    SDL_Delay(10);
  }
}

class HeldFireKey : public Keyboard {
 public:
  bool IsDown(Key key) const override { return key == Key::U; }
  bool IsDownForPoll(Key key) const override { return IsDown(key); }
  void PollDone() override {}
};
class StillClock : public Clock {
 public:
  double Now() const override { return 0; }
  void Sleep(double) override {}
};
class NoBoxes : public Messages {
 public:
  void ShowHandlerError(const std::string& text, const std::string&) override { ADD_FAILURE() << text; }
  void ShowStandardError(const std::string& text) override { ADD_FAILURE() << text; }
  void OpenUrl(const std::string&) override {}
};

TEST(SoundTest, PilotsShotIsHeard) {
  auto sound = std::make_unique<AlSound>(32);
  ASSERT_TRUE(sound->Active());
  HeldFireKey keys;
  StillClock clock;
  NoBoxes boxes;
  AssimpMeshLoader meshes;
  Services services{&clock, &keys, sound.get(), &meshes, &boxes};
  {
    Game game(services, Build::Duel, EmbeddedAssetLookup(), "");
    game.Start();
    sound->Load(*game.arena->sounds);
    sound->SetListener(game.listener);
    game.menu->visible = false;
    // Frames until the held fire key has fired a shot.
    for (int i = 0; i < 50 && sound->Playing() == 0; ++i) game.Frames().FrameWithDelta(0.02);
    ASSERT_GT(sound->Playing(), 0);
    Play(*sound, 0.6);
    sound.reset();  // closes the device, finishing the file
  }
  const Levels l = MixedLevels();
  EXPECT_GT(l.left + l.right, 200);
}

TEST(SoundTest, SoundOnTheRightIsLouderOnTheRight) {
  auto sound = std::make_unique<AlSound>(32);
  ASSERT_TRUE(sound->Active());
  SoundLibrary library("GLSoundLibrary1");
  library.Add("Hit2.wav", EmbeddedAssetLookup()("Hit2.wav"));
  sound->Load(library);

  // The listener looks straight down on the origin; +x is its right.
  DummyCube scene;
  Node* target = scene.AddNewChild<DummyCube>();
  auto* listener = scene.AddNewChild<CameraNode>();
  listener->target = target;
  listener->SetPosition(0, 10, 0);
  Node* source = scene.AddNewChild<DummyCube>();
  source->SetPosition(8, 0, 0);
  sound->SetListener(listener);
  sound->Update();
  sound->Start("Hit2.wav", *source, 1, 10000);
  Play(*sound, 0.7);
  sound.reset();

  const Levels l = MixedLevels();
  EXPECT_GT(l.right, 50);
  EXPECT_GT(l.right, l.left * 1.3);
}

}  // namespace
}  // namespace zv
