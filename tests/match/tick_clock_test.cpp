// The game's fixed clock: ticks end at whole sixtieths of a second from the
// first tick's start, a pause passes over the ticks it covered, and a wall
// clock moved absurdly far is caught up with in one step.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/assimp_mesh_loader.h"
#include "match/game.h"
#include "match/tick_clock.h"
#include "replay/headless_services.h"

namespace zv {
namespace {

TEST(TickClock, TicksEndAtSixtiethsAndPausesPassOverTicks) {
  TickKeyboard keys;
  VirtualClock clock;
  sim::SoundRecorder sounds;
  sim::MessageRecorder messages;
  AssimpMeshLoader meshes;
  Game game({&clock, &keys, &sounds, &meshes, &messages}, Build::Duel, EmbeddedAssetLookup(), "");
  game.Start();
  clock.wall = 10;
  TickDriver driver(game, clock);
  EXPECT_EQ(driver.NextTickEnd(), 10 + 1.0 / 60);
  for (int i = 0; i < 3; ++i) driver.RunTick();
  EXPECT_EQ(driver.Ticks().tick, 3);
  const auto tick_end = [&] { return driver.Ticks().origin + static_cast<double>(driver.Ticks().tick) * (1.0 / 60); };
  EXPECT_EQ(clock.wall, tick_end());

  const struct {
    double pause;     // seconds the wall clock moves on between two ticks
    int64_t skipped;  // ticks it covered
  } cases[] = {{0, 0}, {0.5 / 60, 0}, {1.5 / 60, 1}, {2.51, 150}, {1e6 + 0.5 / 60, 60000000},
               {1e9 + 0.5 / 60, 60000000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pause);
    const int64_t before = driver.Ticks().tick;
    clock.wall += c.pause;
    driver.RunTick();
    EXPECT_EQ(driver.Ticks().tick, before + 1 + c.skipped);
    EXPECT_EQ(clock.wall, tick_end());
  }
  // A clock beyond what a double counts in whole ticks: the next tick comes
  // at once rather than after counting through them.
  clock.wall = 1e300;
  EXPECT_TRUE(std::isfinite(driver.NextTickEnd()));
}

}  // namespace
}  // namespace zv
