// Network messages are read strictly: what was written reads back, and a
// message cut short, too long or with more inputs than it may carry is
// refused.
#include <gtest/gtest.h>

#include "net/messages.h"

namespace zv::net {
namespace {

TEST(Messages, InputsReadBackAndBadOnesAreRefused) {
  InputsMessage m{700, 650, 651, {1, 2, 3}};
  const std::string bytes = Encode(m);
  const auto back = DecodeInputs(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->tick, 700u);
  EXPECT_EQ(back->acked, 650u);
  EXPECT_EQ(back->inputs, m.inputs);
  EXPECT_FALSE(DecodeInputs(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(DecodeInputs(bytes + "x"));
  EXPECT_FALSE(DecodeInputs("I"));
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
  for (const size_t cut : {size_t{1}, size_t{10}, bytes.size() - 1})
    EXPECT_THROW(DecodeStart(bytes.substr(0, cut)), SnapshotError);
}

}  // namespace
}  // namespace zv::net
