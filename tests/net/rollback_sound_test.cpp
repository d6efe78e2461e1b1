// The sounds of ticks played again: none starts twice, one that only a
// correction makes due starts unless it is more than 0.1 s late, and going
// back stops nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/rollback_sound.h"

namespace zv::net {
namespace {

struct Heard : SoundOutput {
  void Start(std::string_view sample, const Node&, float, float) override { started.emplace_back(sample); }
  void StopAll() override { ++stops; }
  std::vector<std::string> started;
  int stops = 0;
};

TEST(RollbackSound, TicksPlayedAgainStartOnlyWhatIsNewAndNotTooLate) {
  Heard out;
  RollbackSound sounds(out);
  Node ship(NodeKind::Dummy, "ship 1");
  for (long t = 1; t <= 20; ++t) {
    sounds.BeforeTick(t, false);
    if (t == 10 || t == 18) sounds.Start("shot.wav", ship, 1, 10);
  }
  sounds.StopAll();
  // A correction plays ticks 10 to 20 again: the shot of tick 10 starts
  // again there (not twice), a new one at tick 12 is too late (8 ticks), the
  // one of tick 18 is heard already, a new one at tick 19 starts.
  for (long t = 10; t <= 20; ++t) {
    sounds.BeforeTick(t, true);
    if (t == 10 || t == 12 || t == 18) sounds.Start("shot.wav", ship, 1, 10);
    if (t == 19) sounds.Start("hit.wav", ship, 1, 10);
  }
  EXPECT_EQ(out.started, (std::vector<std::string>{"shot.wav", "shot.wav", "hit.wav"}));
  EXPECT_EQ(out.stops, 0);
}

}  // namespace
}  // namespace zv::net
