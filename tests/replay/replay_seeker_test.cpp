// A replay that goes back: wherever it seeks to, it plays on to the very
// state a replay that never went back reaches; its snapshots stay within
// their budget however long the recording.
#include "replay/replay_seeker.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/assimp_mesh_loader.h"
#include "sim/state_dump.h"

namespace zv {
namespace {

// A full game with the runner's keyboard and clock, as the viewer has it,
// playing a recording in ticks: a match started from the menu, both pilots
// and the bots fighting, an Escape and its pause on the way.
struct Stage {
  explicit Stage(size_t budget = sim::ReplaySeeker::kDefaultBudget) : seeker(game, replay, player, keys, clock, {nullptr, nullptr}, budget) {}
  std::string Dump() {
    sounds.events.clear();  // sounds played again after a seek are not the point here
    return sim::DumpState({game, clock, sounds, messages, game.Closed(), false}, true);
  }

  sim::SimKeyboard keys;
  sim::VirtualClock clock;
  sim::SoundRecorder sounds;
  sim::MessageRecorder messages;
  AssimpMeshLoader meshes;
  Game game{{&clock, &keys, &sounds, &meshes, &messages}, Build::Full, EmbeddedAssetLookup(), ""};
  bool started = (game.Start(), true);
  sim::Replay replay{
      "recording full\n"
      "set window 1280 720\n"
      "ticks 20\n"
      "ticks 3 MenuChoose\n"
      "ticks 300 W U\n"
      "ticks 240 A Up KP_3\n"
      "ticks 1 Escape\n"
      "ticks 30\n"
      "ticks 3 MenuChoose\n"
      "ticks 420 D W Left U\n"
      "ticks 200 S KP_3\n",
      Build::Full};
  sim::ScriptPlayer player{game, keys, clock, messages};
  sim::ReplaySeeker seeker;
};

constexpr double kEnd = 1000;  // past the recording's end

TEST(ReplaySeeker, EverySeekPlaysOnToTheSameState) {
  Stage straight;
  straight.seeker.PlayUntil(kEnd);
  ASSERT_TRUE(straight.replay.Over());
  ASSERT_TRUE(straight.replay.Problem().empty()) << straight.replay.Problem();
  const std::string end = straight.Dump();
  Stage halfway;
  halfway.seeker.PlayUntil(11.5);
  const std::string at_11_5 = halfway.Dump();

  const struct {
    const char* what;
    double first, seek;
  } cases[] = {
      {"from the end to the start", kEnd, 0},
      {"from the end back into the match", kEnd, 11.5},
      {"back five seconds from the middle", 16.5, 11.5},
      {"back into the pause after Escape", 9.5, 9.3},
      {"ahead, past snapshots not yet made", 1, 11.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    stage.seeker.PlayUntil(c.first);
    stage.seeker.SeekTo(c.seek);
    if (c.seek == 11.5) {
      EXPECT_EQ(stage.Dump(), at_11_5);
    }
    stage.seeker.PlayUntil(kEnd);
    EXPECT_EQ(stage.Dump(), end);
  }
}

TEST(ReplaySeeker, SnapshotsStayWithinTheirBudget) {
  Stage unbounded;
  unbounded.seeker.PlayUntil(kEnd);
  const size_t one = unbounded.seeker.SnapshotBytes() / unbounded.seeker.SnapshotCount();
  ASSERT_GT(unbounded.seeker.SnapshotCount(), 8u);

  Stage tight(4 * one);
  tight.seeker.PlayUntil(kEnd);
  EXPECT_LE(tight.seeker.SnapshotBytes(), 4 * one + one / 2);
  EXPECT_GT(tight.seeker.Interval(), sim::ReplaySeeker::kFirstInterval);
  // Farther apart, the snapshots still lead to the same state.
  const std::string end = tight.Dump();
  tight.seeker.SeekTo(3);
  tight.seeker.PlayUntil(kEnd);
  EXPECT_EQ(tight.Dump(), end);
  EXPECT_EQ(end, unbounded.Dump());
}

}  // namespace
}  // namespace zv
