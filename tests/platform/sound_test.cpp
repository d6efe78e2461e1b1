// Sound through OpenAL Soft's wave-file backend: a pilot's shot is heard, a
// sound on the right is louder on the right, a long fight never clips, the
// samples are about equally loud and the master volume scales the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match/game.h"
#include "audio/openal_sound.h"
#include "assets/assimp_mesh_loader.h"
#include "wave_output.h"

namespace zv {
namespace {

double Decibels(double fraction_of_full_scale) {
  return 20 * std::log10(fraction_of_full_scale);
}

struct Levels {
  double left = 0, right = 0;
};

// RMS of each channel of the mixed output.
Levels MixedLevels() {
  const std::vector<int16_t> samples = RecordedSamples();
  Levels l;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    l.left += double(samples[i]) * samples[i];
    l.right += double(samples[i + 1]) * samples[i + 1];
  }
  const double frames = double(std::max<size_t>(samples.size() / 2, 1));
  l.left = std::sqrt(l.left / frames);
  l.right = std::sqrt(l.right / frames);
  return l;
}

class HeldKeys : public Keyboard {
 public:
  explicit HeldKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}
  bool IsDown(Key key) const override { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
  bool IsDownForPoll(Key key) const override { return IsDown(key); }
  void PollDone() override {}

 private:
  std::vector<Key> keys_;
};
class SteppedClock : public Clock {
 public:
  double Now() const override { return now; }
  void Sleep(double seconds) override { now += seconds; }
  double now = 0;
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
  HeldKeys keys({Key::U});
  SteppedClock clock;
  NoBoxes boxes;
  AssimpMeshLoader meshes;
  Services services{&clock, &keys, sound.get(), &meshes, &boxes};
  {
    Game game(services, Build::Duel, EmbeddedAssetLookup(), "");
    game.Start();
    sound->Load(*game.arena->sounds);
    sound->SetListener(game.listener);
    game.SetMenuVisible(false);
    // Frames until the held fire key has fired a shot.
    for (int i = 0; i < 50 && sound->Playing() == 0; ++i) game.RunFrame(0.02);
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

// Five bots fight for four minutes of game time: no sample of the mix
// reaches full scale. The wave-file backend mixes at the pace of the wall
// clock, so the frames are made in real time and the test takes as long.
TEST(SoundTest, AFourMinuteBotFightNeverClips) {
  auto sound = std::make_unique<AlSound>(32);
  ASSERT_TRUE(sound->Active());
  HeldKeys keys({});
  SteppedClock clock;
  NoBoxes boxes;
  AssimpMeshLoader meshes;
  Services services{&clock, &keys, sound.get(), &meshes, &boxes};
  constexpr int kFramesPerSecond = 60, kFrames = 4 * 60 * kFramesPerSecond;
  long frames_heard = 0;  // frames with a sound playing
  {
    Game game(services, Build::Full, EmbeddedAssetLookup(), "");
    game.Start();
    sound->Load(*game.arena->sounds);
    sound->SetListener(game.listener);
    game.Hooks().sound_update = [&] { sound->Update(); };
    game.SetMenuVisible(false);
    for (int n = 1; n <= 5; ++n) game.ShipToSetUp(n).bot_active = true;
    const Uint64 start = SDL_GetTicks64();
    for (int frame = 1; frame <= kFrames; ++frame) {
      clock.now = double(frame) / kFramesPerSecond;
      game.FireDueTimers(clock.now);
      game.RunFrameAt(clock.now);
      frames_heard += sound->Playing() > 0;
      const Uint64 due = start + Uint64(frame) * 1000 / kFramesPerSecond;
      if (const Uint64 now = SDL_GetTicks64(); now < due) SDL_Delay(Uint32(due - now));
    }
    sound.reset();
  }
  const std::vector<int16_t> mix = RecordedSamples();
  ASSERT_GT(mix.size(), 2u * 44100 * 230) << "four minutes of stereo";
  int peak = 0;
  long full_scale = 0;
  double energy = 0;
  for (const int16_t s : mix) {
    peak = std::max(peak, std::abs(int(s)));
    full_scale += s >= 32767 || s <= -32767;
    energy += double(s) * s;
  }
  std::printf(
      "fight: %ld of %d frames with a sound playing; peak %.1f dBFS, RMS %.1f dBFS, %ld at full scale\n",
      frames_heard, kFrames, Decibels(peak / 32768.0),
      Decibels(std::sqrt(energy / double(mix.size())) / 32768.0), full_scale);
  EXPECT_GT(frames_heard, kFrames / 2) << "the fight is heard";
  EXPECT_EQ(full_scale, 0);
}

// The level of a sample played once, alone, at full volume right under the
// listener: the mix's energy over the sample's own length, in dB of full
// scale.
double PlayedLevel(const Sample& sample, float gain) {
  {
    AlSound sound(1);
    SoundLibrary library("one sample");
    library.Add(sample.name, sample.wav);
    sound.Load(library);
    sound.SetMasterGain(gain);
    DummyCube scene;
    Node* source = scene.AddNewChild<DummyCube>();
    auto* listener = scene.AddNewChild<CameraNode>();
    listener->target = source;
    listener->SetPosition(0, 10, 0);
    sound.SetListener(listener);
    sound.Update();
    sound.Start(sample.name, *source, 20, 10000);
    Play(sound, sample.duration + 0.3);
  }
  double energy = 0;
  for (const int16_t s : RecordedSamples()) energy += double(s) * s;
  return Decibels(std::sqrt(energy / (2 * 44100 * sample.duration)) / 32768.0);
}

// Every sample of the game, heard through the same mixer: none is more than
// 6 dB louder than the median sample.
TEST(SoundTest, NoSampleIsMuchLouderThanTheOthers) {
  SteppedClock clock;
  HeldKeys keys({});
  NoBoxes boxes;
  AssimpMeshLoader meshes;
  Services services{&clock, &keys, nullptr, &meshes, &boxes};
  const Game game(services, Build::Duel, EmbeddedAssetLookup(), "");
  std::vector<std::pair<std::string, double>> levels;
  for (const auto& sample : game.arena->sounds->Samples())
    levels.emplace_back(sample->name, PlayedLevel(*sample, 1));
  ASSERT_EQ(levels.size(), 9u);
  std::vector<double> sorted;
  for (const auto& [name, level] : levels) sorted.push_back(level);
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (const auto& [name, level] : levels) {
    std::printf("%-24s %6.1f dBFS, %+5.1f dB from the median\n", name.c_str(), level, level - median);
    EXPECT_LE(level - median, 6.0) << name;
  }
}

TEST(SoundTest, TheMasterVolumeScalesTheMix) {
  SoundLibrary library("GLSoundLibrary1");
  const Sample& sample = library.Add("Hit2.wav", EmbeddedAssetLookup()("Hit2.wav"));
  const double full = PlayedLevel(sample, 1);
  EXPECT_NEAR(PlayedLevel(sample, 0.5f) - full, -6.0, 0.5);
  EXPECT_LT(PlayedLevel(sample, 0), full - 60) << "silent";
}

}  // namespace
}  // namespace zv
