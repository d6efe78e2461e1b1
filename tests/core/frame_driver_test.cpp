/*
 * Feeds a FrameDriver clock times through FrameAt or ready deltas through FrameWithDelta, and
 * checks what its callbacks receive. A frame calls update_objects, update_sound and frame_handler
 * in that order. SetEnabled takes the clock time as well, because the driver has to leave the time
 * it was off out of the next delta. An exception from a callback ends up as a text in
 * RecordingMessages and switches the driver off.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/frame_driver.h"
#include "core/node.h"
#include "core/services.h"
#include "core/sound_library.h"

namespace zv {
namespace {

class RecordingMessages : public Messages {
 public:
  void ShowHandlerError(const std::string& t, const std::string&) override { handler.push_back(t); }
  void ShowStandardError(const std::string& t) override { standard.push_back(t); }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> handler, standard;
};

TEST(FrameDriver, RunsObjectsThenSoundThenTheFrameHandler) {
  RecordingMessages messages;
  FrameDriver driver(messages);
  std::vector<std::string> order;
  driver.update_objects = [&](double, double) { order.push_back("objects"); };
  driver.update_sound = [&] { order.push_back("sound"); };
  driver.frame_handler = [&](double, double) { order.push_back("handler"); };
  driver.FrameWithDelta(0.01);
  EXPECT_EQ(order, (std::vector<std::string>{"objects", "sound", "handler"}));

  // A frame of no time skips the objects but not the frame handler.
  order.clear();
  driver.FrameWithDelta(0);
  EXPECT_EQ(order, (std::vector<std::string>{"sound", "handler"}));
}

TEST(FrameDriver, LeavesOutTheTimeItWasOff) {
  RecordingMessages messages;
  FrameDriver driver(messages, 10.0);
  std::vector<double> deltas;
  driver.frame_handler = [&](double dt, double) { deltas.push_back(dt); };
  driver.FrameAt(10.2);  // the first frame covers the time since creation
  driver.FrameAt(10.3);
  driver.SetEnabled(false, 10.35);
  driver.FrameAt(30.0);  // off: no frame
  driver.SetEnabled(true, 70.35);
  driver.FrameAt(70.45);
  ASSERT_EQ(deltas.size(), 3u);
  // Off from 10.35 to 70.35 is 60 s, so the last delta is 70.45 - 10.3 - 60 = 0.15.
  EXPECT_NEAR(deltas[0], 0.2, 1e-9);
  EXPECT_NEAR(deltas[1], 0.1, 1e-9);
  EXPECT_NEAR(deltas[2], 0.15, 1e-9);
  EXPECT_NEAR(driver.NewTime(), 0.45, 1e-9);
  EXPECT_EQ(driver.Frames(), 3);
}

TEST(FrameDriver, AGapLongerThanAQuarterSecondCountsAsAQuarterSecond) {
  RecordingMessages messages;
  FrameDriver driver(messages);
  std::vector<double> deltas;
  driver.frame_handler = [&](double dt, double) { deltas.push_back(dt); };
  driver.FrameAt(0.125);
  driver.FrameAt(110.125);  // the process was stopped for 110 s
  driver.FrameAt(110.375);  // exactly a quarter second: unchanged
  driver.FrameWithDelta(2);
  driver.FrameWithDelta(0.2);
  // The gap of 110 s and the delta of 2 both become 0.25, so the limit holds for either way of
  // running a frame. The driver's time adds up the shortened deltas: 0.125 + 3 * 0.25 + 0.2 =
  // 1.075.
  EXPECT_EQ(deltas, (std::vector<double>{0.125, 0.25, 0.25, 0.25, 0.2}));
  EXPECT_NEAR(driver.NewTime(), 1.075, 1e-9);
}

TEST(FrameDriver, AFailureNoHandlerCaughtStopsTheFrames) {
  RecordingMessages messages;
  FrameDriver driver(messages);
  driver.frame_handler = [](double, double) { throw std::runtime_error("model gone"); };
  driver.FrameWithDelta(0.02);
  EXPECT_FALSE(driver.Enabled());
  EXPECT_EQ(messages.standard, std::vector<std::string>{"model gone"});
  driver.FrameWithDelta(0.02);
  // The second call ran no frame, while the failed one still counts.
  EXPECT_EQ(driver.Frames(), 1);
}

}  // namespace
}  // namespace zv
