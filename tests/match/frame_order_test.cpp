// The order of one frame's work, recorded on the real arena in both builds:
// pilot 2's gauges, the clock, pilot 1's gauges, the sprites, the asteroids
// from the last to the first, the ships from the highest slot down, and the
// frame handler last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/game.h"
#include "assets/assimp_mesh_loader.h"
#include "replay/headless_services.h"

namespace zv {
namespace {

std::vector<std::string> ExpectedOrder(int ships) {
  std::vector<std::string> order = {"gauges 2", "clock 0", "gauges 1", "sprites 0"};
  for (int i = AsteroidField::kCount - 1; i >= 0; --i) order.push_back("asteroid " + std::to_string(i));
  for (int n = ships; n >= 1; --n) order.push_back("ship " + std::to_string(n));
  order.push_back("frame handler 0");
  return order;
}

TEST(FrameOrder, OneFrameRunsTopToBottom) {
  const struct {
    Build build;
    int ships;
  } cases[] = {{Build::Full, 5}, {Build::Duel, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ships);
    sim::SimKeyboard keys;
    sim::VirtualClock clock;
    sim::SoundRecorder sounds;
    sim::MessageRecorder messages;
    AssimpMeshLoader meshes;
    Game game({&clock, &keys, &sounds, &meshes, &messages}, c.build, EmbeddedAssetLookup(), "");
    game.Start();
    std::vector<std::string> order;
    game.trace_frame = [&](std::string_view step, int index) {
      order.push_back(std::string(step) + " " + std::to_string(index));
    };
    game.RunFrame(0.02);
    EXPECT_EQ(order, ExpectedOrder(c.ships));
    EXPECT_TRUE(messages.errors.empty());

    // A frame of no time runs only the frame handler.
    order.clear();
    game.RunFrame(0);
    EXPECT_EQ(order, std::vector<std::string>{"frame handler 0"});
  }
}

}  // namespace
}  // namespace zv
