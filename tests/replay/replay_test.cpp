// A recording played back at its pace: frames follow their deltaTime, timer
// ticks the wall time written before them; a recording of the other build
// or no recording at all is refused, and a damaged line, a command that
// programs never record or a last line cut short stops the replay there,
// after everything before it was played.
#include "replay/replay.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/assimp_mesh_loader.h"

namespace zv {
namespace {

// A duel game with the runner's keyboard and clock, as the viewer has it.
struct Stage {
  Stage() { game.Start(); }
  sim::SimKeyboard keys;
  sim::VirtualClock clock;
  sim::SoundRecorder sounds;
  sim::MessageRecorder messages;
  AssimpMeshLoader meshes;
  Game game{{&clock, &keys, &sounds, &meshes, &messages}, Build::Duel, EmbeddedAssetLookup(), ""};
  sim::ScriptPlayer player{game, keys, clock, messages};
};

const std::string kRecording =
    "# Zorvane recording: zorvane-duel, duel build\n"  // 1
    "# args: --duel\n"                                 // 2
    "recording duel\n"                                 // 3
    "set window 1024 576\n"                            // 4
    "frame 0.1 W\n"                                    // 5
    "frame 0.1 W U\n"                                  // 6
    "frame 0.1 Up\n"                                   // 7
    "set wall 0.5\n"                                   // 8
    "timer Timer1 Down\n"                              // 9
    "set wall 0.6\n"                                   // 10
    "dump\n";                                          // 11

// kRecording with line `number` replaced (and the text cut after it when
// `cut` is set).
std::string WithLine(int number, const std::string& line, bool cut = false) {
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = kRecording.find('\n', start) + 1;
  const size_t end = kRecording.find('\n', start);
  return kRecording.substr(0, start) + line + (cut ? "" : kRecording.substr(end));
}

TEST(Replay, PlaysAtTheRecordedPace) {
  Stage stage;
  sim::Replay replay(kRecording, Build::Duel);
  const struct {
    double wall;
    long frames;
    bool menu_poll_ran;
  } steps[] = {{0.05, 0, false}, {0.15, 1, false}, {0.35, 3, false}, {0.45, 3, false}, {0.5, 3, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.wall);
    replay.PlayUntil(step.wall, stage.player);
    EXPECT_EQ(stage.game.Frames().Frames(), step.frames);
    // The poll under the shown menu switches the frames off.
    EXPECT_EQ(stage.game.Frames().Enabled(), !step.menu_poll_ran);
    EXPECT_FALSE(replay.Over());
  }
  replay.PlayUntil(1e9, stage.player);
  EXPECT_TRUE(replay.Over());
  EXPECT_EQ(replay.Problem(), "");
  EXPECT_EQ(stage.clock.wall, 0.6);
  EXPECT_EQ(stage.game.client_width, 1024);
  EXPECT_EQ(stage.game.menu->selected, 2);
}

TEST(Replay, StopsAtABadLine) {
  const struct {
    const char* what;
    std::string text;
    long frames;  // played before the stop
    const char* problem;
  } cases[] = {
      {"damaged key", WithLine(6, "frame 0.1 W Q"), 1, "line 6: unknown key Q"},
      {"damaged command", WithLine(7, "fr@me 0.1 Up"), 2, "line 7: unknown command fr@me"},
      {"damaged number", WithLine(5, "frame 0.1x W"), 0, "line 5: not a number for DT: 0.1x"},
      {"not recorded", WithLine(7, "set ship 1 life 3"), 2, "line 7: a command that programs do not record"},
      {"cut short", WithLine(7, "frame 0.1 U", true), 2,
       "line 7: the line is cut short: the recording is truncated"},
      {"cut after a line end", WithLine(7, "frame 0.1 Up\n", true), 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    sim::Replay replay(c.text, Build::Duel);
    replay.PlayUntil(1e9, stage.player);
    EXPECT_TRUE(replay.Over());
    EXPECT_EQ(replay.Problem(), c.problem);
    EXPECT_EQ(stage.game.Frames().Frames(), c.frames);
  }
}

TEST(Replay, RefusesWhatIsNotARecordingOfThisBuild) {
  const struct {
    const char* what;
    std::string text;
    Build build;
    const char* message;
  } cases[] = {
      {"the other build", kRecording, Build::Full,
       "line 3: a recording of zorvane-duel, not of zorvane: watch it with zorvane-duel --replay"},
      {"no recording line", WithLine(3, "frame 0.1"), Build::Duel,
       "line 3: not a recording: it does not start with `recording full` or `recording duel`"},
      {"empty", "", Build::Duel,
       "line 1: not a recording: it does not start with `recording full` or `recording duel`"},
      {"damaged build", WithLine(3, "recording dual"), Build::Duel,
       "line 3: the recorded build is full or duel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      sim::Replay replay(c.text, c.build);
      ADD_FAILURE() << "not refused";
    } catch (const sim::ScriptError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace zv
