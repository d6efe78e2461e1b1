/*
 * Calls FireIfDue on an IntervalTimer with made-up clock times and checks when it fires and when
 * it is due next. Its result says whether the timer fired, even if on_timer threw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/interval_timer.h"
#include "core/services.h"

namespace zv {
namespace {

class QuietMessages : public Messages {
 public:
  void ShowHandlerError(const std::string&, const std::string&) override {}
  void ShowStandardError(const std::string& t) override { standard.push_back(t); }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> standard;
};

TEST(IntervalTimer, FiresOnWholeMultiplesWithoutCatchingUpTwice) {
  QuietMessages messages;
  IntervalTimer t("Timer2", 3.0);
  int fired = 0;
  t.on_timer = [&] { ++fired; };
  EXPECT_FALSE(t.FireIfDue(2.9, messages));
  EXPECT_TRUE(t.FireIfDue(3.0, messages));
  // Firing at 3.0 moved the next due time to 6, so the same moment does not fire twice.
  EXPECT_FALSE(t.FireIfDue(3.0, messages));
  EXPECT_TRUE(t.FireIfDue(10.0, messages));  // ticks at 6 and 9 were missed: one firing
  EXPECT_DOUBLE_EQ(t.NextDue(), 12.0);
  EXPECT_EQ(fired, 2);
}

TEST(IntervalTimer, SwitchingOnRestartsTheInterval) {
  QuietMessages messages;
  IntervalTimer t("Timer4", 5.0);
  t.SetEnabled(false, 0);
  EXPECT_FALSE(t.FireIfDue(100, messages));
  t.SetEnabled(true, 101.5);
  // The interval counts from the moment of switching on, 101.5 + 5, and not from a multiple of 5.
  EXPECT_DOUBLE_EQ(t.NextDue(), 106.5);
}

TEST(IntervalTimer, KeepsFiringAfterAFailure) {
  QuietMessages messages;
  IntervalTimer t("Timer2", 1.0);
  t.on_timer = [] { throw std::runtime_error("cannot read 3dModels/Spy1.3ds"); };
  EXPECT_TRUE(t.FireIfDue(1.0, messages));
  // The failure at 1.0 neither switched the timer off nor held back its next due time.
  EXPECT_TRUE(t.FireIfDue(2.0, messages));
  EXPECT_EQ(messages.standard.size(), 2u);
  EXPECT_TRUE(t.Enabled());
}

}  // namespace
}  // namespace zv
