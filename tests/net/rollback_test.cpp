// Rollback on the fixed clock, two sides in one process: each side runs its
// own keys at once and gets the other's some ticks late; both end in the
// state of a game that had every key in time, and a correction runs again
// only the ticks after the wrong prediction.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "net/rollback.h"
#include "sim/runner.h"

namespace zv::net {
namespace {

struct Side {
  Side(MeshLoader& meshes, net::Side side)
      : runner(Build::Full, meshes),
        stepper(runner.GetGame(), runner.Player().Driver(), runner.Keys(), runner.WallClock(),
                {&runner.KeptSounds(), &runner.KeptMessages()}),
        rollback(stepper, side, 0, 0, 0) {}
  sim::Runner runner;
  GameStepper stepper;
  Rollback rollback;
};

InputBits HostKeys(long tick, std::mt19937& random) {
  // The menu's Return at the start, then pilot 1 turning, thrusting and
  // firing at random.
  if (tick < 5) return BitsOf(KeysOf(0)) | (InputBits{1} << static_cast<unsigned>(Key::Return));
  return random() & ((InputBits{1} << static_cast<unsigned>(Key::U)) * 2 - 1);
}

class TwoSides : public ::testing::Test {
 protected:
  AssimpMeshLoader meshes_;
};

TEST_F(TwoSides, LateInputsEndInTheStateOfAGameThatHadThemInTime) {
  for (const long late : {1L, 5L, Rollback::kMostPredicted - 1}) {
    SCOPED_TRACE("inputs " + std::to_string(late) + " ticks late");
    Side host(meshes_, net::Side::kHost), guest(meshes_, net::Side::kGuest);
    Side straight(meshes_, net::Side::kHost);
    std::mt19937 random(7);
    const long ticks = 600;
    std::vector<InputBits> host_keys, guest_keys;
    for (long t = 1; t <= ticks + late; ++t) {
      host_keys.push_back(HostKeys(t, random));
      guest_keys.push_back(GuestBitsOf(KeysOf(random())));
    }
    for (long t = 1; t <= ticks; ++t) {
      for (Side* s : {&host, &guest}) ASSERT_TRUE(s->rollback.CanRun());
      host.rollback.AddLocal(host_keys[t - 1]);
      guest.rollback.AddLocal(guest_keys[t - 1]);
      if (t > late) {
        host.rollback.AddRemote(t - late, guest_keys[t - late - 1]);
        guest.rollback.AddRemote(t - late, host_keys[t - late - 1]);
      }
      host.rollback.Run();
      guest.rollback.Run();
      straight.stepper.Run((host_keys[t - 1] & HostMask()) | guest_keys[t - 1]);
    }
    for (long t = ticks - late + 1; t <= ticks; ++t) {
      host.rollback.AddRemote(t, guest_keys[t - 1]);
      guest.rollback.AddRemote(t, host_keys[t - 1]);
    }
    host.rollback.Correct();
    guest.rollback.Correct();
    EXPECT_EQ(host.rollback.Confirmed(), ticks);
    EXPECT_EQ(guest.rollback.Confirmed(), ticks);
    const auto hash = [](const Game& game) {
      std::vector<std::byte> bytes;
      game.SaveState(bytes);
      return game.StateHashOf(bytes);
    };
    const uint64_t expected = hash(straight.runner.GetGame());
    EXPECT_EQ(hash(host.runner.GetGame()), expected);
    EXPECT_EQ(hash(guest.runner.GetGame()), expected);
    EXPECT_GT(host.rollback.Counts().rollbacks, 0);
    EXPECT_LE(host.rollback.Counts().longest, late);
  }
}

TEST_F(TwoSides, TheOtherSidesInputIsTakenOnlyInOrderWithinTheWindowAndWithItsOwnKeys) {
  Side host(meshes_, net::Side::kHost);
  const InputBits pilot1 = InputBits{1} << static_cast<unsigned>(Key::W);
  using Taken = Rollback::Taken;
  const struct {
    long tick;
    InputBits bits;
    Taken taken;
  } cases[] = {
      {1, GuestMask(), Taken::kTaken},
      {1, 0, Taken::kIgnored},                   // known already
      {3, 0, Taken::kIgnored},                   // ahead of a gap
      {2, pilot1, Taken::kNotItsKeys},           // pilot 1 is the host's
      {2, kCloseBit, Taken::kNotItsKeys},        // only the host closes
      {Rollback::kWindow, 0, Taken::kOutOfWindow},  // its slot holds tick 0's checkpoint
      {Rollback::kNever, 0, Taken::kOutOfWindow},
      {2, 0, Taken::kTaken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("tick " + std::to_string(c.tick));
    EXPECT_EQ(host.rollback.AddRemote(c.tick, c.bits), c.taken);
  }
  EXPECT_EQ(host.rollback.RemoteKnown(), 2);
  // Once ticks are confirmed their slots are free again.
  for (long t = 3; t <= Rollback::kWindow - 1; ++t) ASSERT_EQ(host.rollback.AddRemote(t, 0), Taken::kTaken);
  EXPECT_EQ(host.rollback.AddRemote(Rollback::kWindow, 0), Taken::kOutOfWindow);
  host.rollback.AddLocal(0);
  host.rollback.Run();
  EXPECT_EQ(host.rollback.AddRemote(Rollback::kWindow, 0), Taken::kTaken);
}

}  // namespace
}  // namespace zv::net
