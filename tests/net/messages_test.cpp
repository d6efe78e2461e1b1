// Network messages are read strictly: what was written reads back, and a
// message cut short, too long or with more inputs than it may carry is
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "net/messages.h"

namespace zv::net {
namespace {

// Round-trips each kind of message through Encode and its decoder, then hands the decoder damaged
// or impossible ones. DecodeInputs and DecodeWatched show a refusal as an empty result, while
// DecodeStart throws SnapshotError, so the checks differ by kind. Every test builds its own
// messages and needs no game or connection.
TEST(Messages, InputsReadBackAndBadOnesAreRefused) {
  InputsMessage m{700, 650, 651, {1, 2, 3}};
  const std::string bytes = Encode(m);
  const auto back = DecodeInputs(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tick, 700u);
  EXPECT_EQ(back->acked, 650u);
  EXPECT_EQ(back->inputs, m.inputs);
  // One byte short and one byte over both fail: the length has to match the contents exactly.
  EXPECT_FALSE(DecodeInputs(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(DecodeInputs(bytes + "x"));
  EXPECT_FALSE(DecodeInputs("I"));
  // One input over the limit. Encode does not stop it, so the refusal has to come from the reader.
  InputsMessage many{1, 0, 1, std::vector<InputBits>(kMostInputsPerMessage + 1, 0)};
  std::string too_many = Encode(many);
  EXPECT_FALSE(DecodeInputs(too_many));
}

TEST(Messages, WatchedInputsReadBackAndBadOnesAreRefused) {
  const WatchedMessage m{4000, {7, 0, kCloseBit}};
  const std::string bytes = Encode(m);
  const auto back = DecodeWatched(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->first, 4000u);
  EXPECT_EQ(back->inputs, m.inputs);
  // Besides wrong lengths, a message with no inputs is refused here, and so is a well-formed
  // InputsMessage, which is another kind.
  const std::string bad[] = {bytes.substr(0, bytes.size() - 1), bytes + "x", "K", Encode(WatchedMessage{5, {}}),
                             Encode(WatchedMessage{5, std::vector<InputBits>(kMostInputsPerMessage + 1, 0)}),
                             Encode(InputsMessage{1, 0, 1, {1}})};
  for (const std::string& b : bad) EXPECT_FALSE(DecodeWatched(b)) << b.size() << " bytes";
}

TEST(Messages, AStartMessageCutShortIsRefused) {
  StartMessage m;
  m.identity = "full build 1";
  m.tick = 120;
  m.guest_from = 161;
  m.point.game.assign(100, std::byte{7});
  const std::string bytes = Encode(m);
  const StartMessage back = DecodeStart(bytes);
  EXPECT_EQ(back.identity, m.identity);
  EXPECT_EQ(back.guest_from, 161);
  EXPECT_EQ(back.point.game, m.point.game);
  // Ten bytes cannot even hold the twelve characters of the identity; the last cut loses only the
  // final byte.
  for (const size_t cut : {size_t{1}, size_t{10}, bytes.size() - 1})
    EXPECT_THROW(DecodeStart(bytes.substr(0, cut)), SnapshotError);
}

// Ticks or a clock the game cannot run on would have the joiner's game walk
// billions of ticks, or never come to the next: refused as they are read.
TEST(Messages, AStartMessageWithImpossibleTicksOrClockIsRefused) {
  StartMessage good;
  good.identity = "full build 1";
  good.tick = 600;
  good.guest_from = 641;
  good.point.ticks = {true, 0.25, 600};
  // At sixty ticks a second tick 600 ends 10 s after the origin, so the wall reads 10.25. The wall
  // cases below move it off that value, for example to 5.25.
  good.point.wall = 0.25 + 600 / 60.0;
  good.point.game.assign(10, std::byte{1});
  // The unchanged message must pass, or the throws below would prove nothing about the changed
  // fields.
  ASSERT_NO_THROW(DecodeStart(Encode(good)));
  const double inf = INFINITY;
  // The bound on guest_from is strict: equal to the snapshot's tick, 600 and 600, is already
  // refused.
  const struct {
    const char* what;
    std::function<void(StartMessage&)> change;
  } cases[] = {
      {"tick 2^62", [](StartMessage& m) { m.tick = int64_t{1} << 62; }},
      {"negative tick", [](StartMessage& m) { m.tick = -1; }},
      {"guest before the snapshot", [](StartMessage& m) { m.guest_from = m.tick; }},
      {"guest at 2^62", [](StartMessage& m) { m.guest_from = int64_t{1} << 62; }},
      {"wall infinite", [&](StartMessage& m) { m.point.wall = inf; }},
      {"wall not a number", [](StartMessage& m) { m.point.wall = NAN; }},
      {"wall 1e300", [](StartMessage& m) { m.point.wall = 1e300; }},
      {"origin infinite", [&](StartMessage& m) { m.point.ticks.origin = -inf; }},
      {"clock tick 2^62", [](StartMessage& m) { m.point.ticks.tick = int64_t{1} << 62; }},
      {"a clock not started at tick 2^62", [](StartMessage& m) { m.point.ticks = {false, 0, int64_t{1} << 62}; }},
      {"wall a day past the last tick", [](StartMessage& m) { m.point.wall += 86400; }},
      {"wall before the last tick", [](StartMessage& m) { m.point.wall -= 5; }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that no earlier change can cause the throw.
    StartMessage m = good;
    c.change(m);
    EXPECT_THROW(DecodeStart(Encode(m)), SnapshotError) << c.what;
  }
}

}  // namespace
}  // namespace zv::net
