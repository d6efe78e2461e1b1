#include "programs/tick_slots.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr double kSlot = TickSlots::kSlot;

// The live game's slots keep to the real clock, but a process that stood
// still does not owe the slots it missed, and nothing the pacing does
// loses or repeats a slot.
TEST(TickSlots, FollowTheClockAndSlowDownRatherThanCatchUpWithoutEnd) {
  TickSlots slots;
  slots.Start(100);
  EXPECT_EQ(slots.Due(100 + 3.5 * kSlot, 15), 3);
  for (int i = 0; i < 3; ++i) slots.Pass();
  EXPECT_NEAR(slots.Share(100 + 3.5 * kSlot), 0.5, 1e-9);

  // A minute without a turn: 15 slots now, and the next slot a slot later.
  const double late = 160;
  EXPECT_EQ(slots.Due(late, 15), 18);
  for (int i = 0; i < 15; ++i) slots.Pass();
  EXPECT_EQ(slots.Due(late + 0.5 * kSlot, 15), 18);
  EXPECT_EQ(slots.Due(late + 1.5 * kSlot, 15), 19);

  // A slot that ran no tick comes again a slot later.
  slots.Pass();
  slots.Postpone();
  EXPECT_EQ(slots.Passed(), 18);
  EXPECT_EQ(slots.Due(late + 1.5 * kSlot, 15), 18);
  EXPECT_EQ(slots.Due(late + 2.5 * kSlot, 15), 19);

  // Standing still behind a screen for ten seconds owes nothing.
  slots.StandStill(late + 10);
  EXPECT_EQ(slots.Due(late + 10 + 0.5 * kSlot, 15), 18);
  slots.Delay(2.0);  // a box shown for two seconds
  EXPECT_EQ(slots.Due(late + 12 + 1.5 * kSlot, 15), 19);
}

}  // namespace
}  // namespace zv
