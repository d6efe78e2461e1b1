// Two games in one process, driven by the same script command by command,
// give exactly the dumps of two separate runner processes; destroying one
// leaves the other playing on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "assets/assimp_mesh_loader.h"
#include "sim/runner.h"

namespace zv {
namespace {

// A human against the bot, both firing and turning, with the menu poll and
// the respawn beat running between frames and a dump now and then.
std::string FightScript(int frames, bool start_match) {
  std::string s = start_match ? "menu select 2\ntimer Timer1 Return\n" : "";
  for (int i = 1; i <= frames; ++i) {
    s += i % 3 ? "frame 0.02 W U Left\n" : "frame 0.035 D KP_3\n";
    if (i % 5 == 0) s += "timer Timer1\n";
    if (i % 150 == 0) s += "timer Timer2\ndump\n";
  }
  return s + "dump asteroids\n";
}

std::string RunInOwnProcess(const std::string& script) {
  const std::string path = ::testing::TempDir() + "two_games.sim";
  std::ofstream(path) << script;
  FILE* p = popen((std::string(ZORVANE_SIM_PATH) + " " + path).c_str(), "r");
  if (!p) return "cannot start the runner";
  std::string out;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(p), 0);
  return out;
}

void Execute(sim::Runner& runner, const std::string& script, std::ostream& out) {
  for (const sim::Command& c : sim::ParseScript(script)) runner.Execute(c, out);
}

TEST(TwoGames, InterleavedGamesMatchSeparateRunners) {
  const std::string first = FightScript(600, true), more = FightScript(300, false);
  AssimpMeshLoader meshes;
  auto a = std::make_unique<sim::Runner>(Build::Full, meshes);
  sim::Runner b(Build::Full, meshes);
  std::ostringstream out_a, out_b;
  for (const sim::Command& c : sim::ParseScript(first)) {
    a->Execute(c, out_a);
    b.Execute(c, out_b);
  }
  const std::string alone = RunInOwnProcess(first);
  ASSERT_FALSE(alone.empty());
  EXPECT_TRUE(out_a.str() == alone) << "the first game differs from a runner of its own";
  EXPECT_TRUE(out_b.str() == alone) << "the second game differs from a runner of its own";

  a.reset();
  Execute(b, more, out_b);
  EXPECT_TRUE(out_b.str() == RunInOwnProcess(first + more)) << "the game left alone went astray";
}

}  // namespace
}  // namespace zv
