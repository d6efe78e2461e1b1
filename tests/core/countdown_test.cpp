/*
 * Checks the three ways of calling a Countdown: Repeating, RepeatingWithTotal and OneShot. Most
 * cases are rows of a table, each a start value, a step and the result wanted from each call in
 * turn. The later tests read the fields the calls leave behind, which the results alone do not
 * show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/countdown.h"

namespace zv {
namespace {

enum class Op { Repeat, SaveDelta, End };

struct Case {
  const char* name;
  Op op;
  double start_time;  // left written before the calls
  double delta, interval;
  std::vector<double> results;  // one call each
};

double Call(Countdown& t, Op op, double dt, double x) {
  switch (op) {
    case Op::Repeat: return t.Repeating(static_cast<float>(dt), static_cast<float>(x));
    case Op::SaveDelta: return t.RepeatingWithTotal(dt, x);
    case Op::End: return t.OneShot(static_cast<float>(dt), static_cast<float>(x));
  }
  // No row wants a negative result, so an Op without a case would fail its row.
  return -1;
}

TEST(Countdown, Table) {
  // In the first row a call at zero starts the interval of 1 and counts its own 0.25 at once,
  // giving 0.75. The fourth call reaches 0 and the fifth starts over.
  const Case cases[] = {
      {"repeats every second", Op::Repeat, 0, 0.25, 1, {0.75, 0.5, 0.25, 0, 0.75}},
      {"interval shorter than a frame", Op::Repeat, 0, 0.5, 0.25, {0, 0, 0}},
      {"zero interval restarts every call", Op::SaveDelta, 0, 0.1, 0, {0, 0, 0}},
      {"zero stays zero", Op::End, 0, 0.125, 0.1, {0, 0, 0}},
      {"one-shot countdown", Op::End, 0.5, 0.125, 0.1, {0.375, 0.25, 0.125, 0, 0}},
      {"negative start is cleared uncounted", Op::End, -0.3, 0.125, 0.1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Countdown t;
    t.left = c.start_time;
    for (double want : c.results) EXPECT_FLOAT_EQ(static_cast<float>(Call(t, c.op, c.delta, c.interval)), want);
  }
}

TEST(Countdown, RepeatKeepsElapsedTimeAtTheInterval) {
  Countdown t;
  for (int i = 0; i < 4; ++i) t.Repeating(0.25f, 1);
  // Four steps of 0.25 are exact in binary, so plain equality holds.
  EXPECT_EQ(t.left, 0);
  EXPECT_EQ(t.elapsed, 1);
}

TEST(Countdown, RoundingNeverShortensTheInterval) {
  // 0.02 does not divide 0.1 exactly in binary: the zero comes on the sixth
  // call, not the fifth.
  Countdown t;
  int zero_at = 0;
  for (int call = 1; call <= 6 && zero_at == 0; ++call)
    if (t.Repeating(0.02f, 0.1f) == 0) zero_at = call;
  EXPECT_EQ(zero_at, 6);
}

TEST(Countdown, SaveDeltaWithZeroIntervalHoldsTwoFrames) {
  Countdown t;
  for (int i = 0; i < 3; ++i) t.RepeatingWithTotal(0.02, 0);
  EXPECT_DOUBLE_EQ(t.total, 0.04);
  EXPECT_EQ(t.interval, 0);
}

}  // namespace
}  // namespace zv
