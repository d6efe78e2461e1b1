// Snapshots of a whole game: a game restored to a saved point, a fresh game
// and a game that went another way restored from it, all play on exactly as
// the game that was saved (the runner's dumps agree to the byte); sealed
// snapshots that are cut short, damaged or of another build are refused
// without changing the game; the state hash ignores the wall clock and
// nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "sim/runner.h"
#include "sim/state_dump.h"

namespace zv {
namespace {

uint64_t StateHash(const Game& game) {
  std::vector<std::byte> snapshot;
  game.SaveState(snapshot);
  return game.StateHashOf(snapshot);
}

void Execute(sim::Runner& runner, const std::string& script, std::ostream& out) {
  for (const sim::Command& c : sim::ParseScript(script)) runner.Execute(c, out);
}

std::string Play(sim::Runner& runner, const std::string& script) {
  std::ostringstream out;
  Execute(runner, script, out);
  return out.str();
}

void SetWall(sim::Runner& runner, double wall) {
  sim::Command c;
  c.op = sim::Op::SetWall;
  c.numbers = {wall};
  std::ostringstream ignored;
  runner.Execute(c, ignored);
}

// 600 ticks of 1/60 s: the bots fight while pilot 1 thrusts, turns and fires
// and pilot 2 changes its keys every second, with a dump every 200 ticks
// and the asteroids at the end.
const std::string kSixHundredTicks =
    "run 1 60 W U Left KP_3\nrun 1 60 W U Up Right\nrun 1.3333333333333333 60 D U KP_3\ndump\n"
    "run 1 60 A U Down\nrun 1 60 W D U Up KP_3\nrun 1.3333333333333333 60 S U Left\ndump\n"
    "run 3.3333333333333333 60 W U Right Up KP_3\ndump asteroids\n";

int LiveSparks(const Game& game) {
  int n = 0;
  for (const Shot& s : game.battle.sparks.slots) n += s.life > 0;
  return n;
}

struct SavePoint {
  const char* name;
  std::string script;                      // from a fresh runner to the saved point
  std::function<bool(const Game&)> holds;  // what the point is meant to show
};

const std::vector<SavePoint> kSavePoints = {
    {"a fight with both pools in use", "menu hide\nrun 20 60 W U Left\n",
     [](const Game& g) { return g.battle.shots.slots[20].in_use && g.battle.sparks.slots[99].in_use; }},
    {"the first frame, before any shot", "menu hide\nrun 0.02 60\n",
     [](const Game& g) { return !g.battle.shots.slots[0].in_use && g.Frames().Frames() == 1; }},
    {"mid-explosion", "menu hide\nrun 2 60 W U\nset ship 3 life 0\nset ship 1 life 0\nrun 0.05 60 U\n",
     [](const Game& g) {
       return g.battle.ship(3).wrecked && g.battle.ship(1).wrecked && LiveSparks(g) > 20 &&
              g.battle.SoundsAt(3) > 0;
     }},
    {"mid-respawn", "menu hide\nrun 1 60 W U\nset ship 2 life 0\nset ship 4 life 0\nrun 1.9 60 U\n",
     [](const Game& g) { return g.battle.ship(2).wrecked && g.battle.ship(4).wrecked; }},
    {"the menu open over a stopped arena", "menu hide\nrun 2 60 W U\nmenu show\nmenu select 2\nrun 0.5 60\n",
     [](const Game& g) { return g.menu->visible && !g.FramesRunning(); }},
    {"the winner shown at the end of a match", "menu hide\nrun 100.5 60 U\n",
     [](const Game& g) { return g.hud.winner->visible && g.Timer(TimerId::WinnerShown).Enabled(); }},
    // The options go with the game (a network guest plays the host's): the
    // games restored, all of default options, end this match by the HUD's
    // clock a few seconds on, as the saved one does.
    {"a match under every option",
     "set match length 60\nset match kill_limit 50\nset match pilots_keep_ships 1\n"
     "set match clock_starts_with_match 1\nmenu hide\nrun 55 60 W U\n",
     [](const Game& g) {
       return g.match_options == MatchOptions{60, 50, true, true} && !g.Timer(TimerId::MatchEnd).Enabled() &&
              g.match_clock > 0 && g.match_clock < 10;
     }},
};

void PrintTo(const SavePoint& point, std::ostream* out) {
  *out << point.name;
}

class Snapshots : public ::testing::TestWithParam<SavePoint> {
 protected:
  AssimpMeshLoader meshes_;
};

TEST_P(Snapshots, RestoredGamesPlayOnAsTheSavedOne) {
  const SavePoint& point = GetParam();
  sim::Runner saved(Build::Full, meshes_);
  Play(saved, point.script + "dump\n");  // the dump empties the sound and error lists
  ASSERT_TRUE(point.holds(saved.GetGame())) << "the script does not reach " << point.name;
  std::vector<std::byte> snapshot;
  saved.GetGame().SaveState(snapshot);
  const uint64_t hash = saved.GetGame().StateHashOf(snapshot);
  const double wall = saved.GetClock().wall;
  EXPECT_LE(snapshot.size(), 128u * 1024);

  const std::string played = Play(saved, kSixHundredTicks);

  // The same game, back at the saved point.
  SetWall(saved, wall);
  saved.GetGame().RestoreState(snapshot);
  EXPECT_EQ(StateHash(saved.GetGame()), hash);
  EXPECT_TRUE(Play(saved, kSixHundredTicks) == played) << "the game restored in place went another way";

  // A game of its own, freshly started.
  sim::Runner fresh(Build::Full, meshes_);
  SetWall(fresh, wall);
  fresh.GetGame().RestoreState(snapshot);
  EXPECT_TRUE(Play(fresh, kSixHundredTicks) == played) << "the fresh game restored went another way";

  // A game that went another way and is a frame ahead, as a network game
  // rolled back: two of its ships crashed into each other in that frame.
  sim::Runner ahead(Build::Full, meshes_);
  Play(ahead, point.script + "set ship 1 pos 0 0 0\nset ship 3 pos 0 0 0\nframe 0.0166667 S\ndump\n");
  SetWall(ahead, wall);
  ahead.GetGame().RestoreState(snapshot);
  EXPECT_TRUE(Play(ahead, kSixHundredTicks) == played) << "the game rolled back went another way";
}

INSTANTIATE_TEST_SUITE_P(SavePoints, Snapshots, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// A game restored from a snapshot of its own earlier state loses what was
// made since: a ship's model, the projectiles' sprites.
TEST(Snapshot, RestoringAnEarlierPointTakesAwayWhatWasMadeSince) {
  AssimpMeshLoader meshes;
  sim::Runner runner(Build::Duel, meshes);
  Game& game = runner.GetGame();
  // A menu poll has put the menu in the middle of the window, where it
  // stays (its place is the window's, not the game's).
  Play(runner, "menu hide\ntimer Timer1\n");
  std::vector<std::byte> early;
  game.SaveState(early);
  const std::string before = Play(runner, "dump asteroids\n");
  Play(runner, "create ship 7 3 0 40 2\nrun 3 60 W U Left\ndump\n");
  ASSERT_TRUE(game.battle.ModelOf(7) && game.battle.shots.SpriteOrNull(5));
  game.RestoreState(early);
  EXPECT_FALSE(game.battle.ship(7).has_model || game.battle.ModelOf(7));
  EXPECT_FALSE(game.battle.shots.slots[5].in_use || game.battle.sparks.slots[5].in_use);
  EXPECT_FALSE(game.battle.shots.SpriteOrNull(5) || game.battle.sparks.SpriteOrNull(5));
  // Only the wall clock has moved on.
  const auto without_wall = [](std::string dump) {
    const size_t at = dump.find("\"wall\":");
    return dump.erase(at, dump.find(',', at) - at);
  };
  EXPECT_TRUE(without_wall(Play(runner, "dump asteroids\n")) == without_wall(before));
}

TEST(Snapshot, RefusedSnapshotsLeaveTheGameAsItWas) {
  AssimpMeshLoader meshes;
  sim::Runner game(Build::Full, meshes), duel(Build::Duel, meshes);
  Play(game, "menu hide\nrun 2 60 W U\n");
  std::vector<std::byte> good, other_build;
  game.GetGame().SaveState(good);
  game.GetGame().Seal(good);
  duel.GetGame().SaveState(other_build);
  duel.GetGame().Seal(other_build);
  Play(game, "run 1 60 U Left\ndump\n");  // the dump empties the sound list
  const std::string before = Play(game, "dump asteroids\n");

  const auto changed = [&](const std::function<void(std::vector<std::byte>&)>& change) {
    std::vector<std::byte> s = good;
    change(s);
    return s;
  };
  struct Case {
    const char* name;
    std::vector<std::byte> snapshot;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a snapshot"},
      {"not a snapshot", std::vector<std::byte>(64, std::byte{'x'}), "not a snapshot"},
      {"cut short", changed([](auto& s) { s.resize(s.size() - 10); }), "cut short"},
      {"cut in its header", changed([](auto& s) { s.resize(20); }), "ends early"},
      {"a byte changed", changed([](auto& s) { s[s.size() / 2] ^= std::byte{4}; }), "damaged"},
      {"its last byte changed", changed([](auto& s) { s.back() ^= std::byte{1}; }), "damaged"},
      {"a byte too many", changed([](auto& s) { s.push_back(std::byte{0}); }), "cut short or damaged"},
      {"another format", changed([](auto& s) { s[4] = std::byte{99}; }), "format 99"},
      {"another version", changed([](auto& s) { s[13] ^= std::byte{1}; }), "a snapshot of version"},
      {"another build", other_build, "the duel build; this game is the full build"},
  };
  for (const Case& c : cases) {
    try {
      game.GetGame().CheckSeal(c.snapshot);
      game.GetGame().RestoreState(c.snapshot);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SnapshotError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_TRUE(Play(game, "dump asteroids\n") == before) << c.name << ": the game changed";
  }
}

// The state hash: the snapshot's, the same for a game restored at another
// wall time (whose timers are shifted along), changed by a frame.
TEST(Snapshot, StateHashIgnoresTheWallClockOnly) {
  AssimpMeshLoader meshes;
  sim::Runner a(Build::Duel, meshes), b(Build::Duel, meshes);
  Play(a, "menu hide\nrun 1 60 W U\nframe 0.03 U Left\n");
  std::vector<std::byte> snapshot, moved;
  a.GetGame().SaveState(snapshot);
  const uint64_t hash = StateHash(a.GetGame());
  EXPECT_EQ(a.GetGame().StateHashOf(snapshot), hash);
  Play(b, "set wall 1234.5\n");
  b.GetGame().RestoreState(snapshot);
  b.GetGame().SaveState(moved);
  EXPECT_EQ(b.GetGame().StateHashOf(moved), hash);
  EXPECT_NE(moved, snapshot);
  EXPECT_NEAR(b.GetGame().NextTimerDue() - 1234.5, a.GetGame().NextTimerDue() - a.GetClock().wall,
              IntervalTimer::kSameInstant);
  Play(b, "frame 0.02\n");
  EXPECT_NE(StateHash(b.GetGame()), hash);
}

// The menu stands in the middle of each machine's own window: games whose
// windows differ in size have the same state, and a restore leaves the
// menu where this window puts it.
TEST(Snapshot, TheMenusPlaceIsEachWindowsOwn) {
  AssimpMeshLoader meshes;
  sim::Runner a(Build::Duel, meshes), b(Build::Duel, meshes);
  b.GetGame().SetWindowSize(320, 240);
  const std::string script = "run 1 60 W U\n";
  Play(a, script);
  Play(b, script);
  ASSERT_EQ(b.GetGame().menu->Position().x, 160);
  ASSERT_NE(a.GetGame().menu->Position().x, 160);
  EXPECT_EQ(StateHash(a.GetGame()), StateHash(b.GetGame()));
  std::vector<std::byte> snapshot;
  a.GetGame().SaveState(snapshot);
  b.GetGame().RestoreState(snapshot);
  EXPECT_EQ(b.GetGame().menu->Position().x, 160);
  EXPECT_EQ(b.GetGame().menu->Position().y, 120);
}

// The state section's bytes of two games are pinned, as the golden replays
// pin the dumps: a change of the snapshot's layout, of a width or of a value
// saved shows here. When the layout changes on purpose, the failure prints
// the figures to put in the table.
TEST(Snapshot, TheStateBytesArePinned) {
  struct Case {
    const char* name;
    std::string script;
    uint64_t hash;
  };
  const Case cases[] = {
      {"the start", "", 0x4eb986ac3daf1b76},
      {"a fight", "menu hide\nrun 5 60 W U Left KP_3\nrun 1 60 A U Up\n", 0x2c2b907ee2f62724},
  };
  AssimpMeshLoader meshes;
  for (const Case& c : cases) {
    sim::Runner runner(Build::Full, meshes);
    Play(runner, c.script);
    EXPECT_EQ(StateHash(runner.GetGame()), c.hash) << c.name << std::hex << ": 0x" << StateHash(runner.GetGame());
  }
}

}  // namespace
}  // namespace zv
