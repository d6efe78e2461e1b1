/*
 * Runs a Cadencer over small scenes of DummyCube nodes, with deltas or clock times picked by hand,
 * and checks what a frame calls and in what order. A frame walks the nodes' OnProgress handlers
 * first and calls the cadencer's own on_progress last. Recorder notes both in one list, so the
 * whole order can be compared at once. RecordingMessages keeps the error texts it is given. Each
 * test builds its own root and cadencer, so no time carries over between tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/cadencer.h"
#include "core/scene_objects.h"
#include "core/services.h"
#include "core/sound_library.h"

namespace zv {
namespace {

class RecordingMessages : public Messages {
 public:
  void ShowHandlerError(const std::string& t) override { handler.push_back(t); }
  void ShowStandardError(const std::string& t) override { standard.push_back(t); }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> handler, standard;
};

// Records which node's handler ran, and can add a child while it runs.
struct Recorder {
  std::vector<std::string> order;
  bool add_child = false;
  void Progress(Node& sender, double, double) {
    order.push_back(sender.Name());
    // The new child gets this same handler, so a walk that reached it in the current frame would
    // show up in `order`.
    if (add_child && sender.Name() == "b") sender.Parent()->AddNewChild<DummyCube>("late")->OnProgress =
        BindProgress<Recorder, &Recorder::Progress>(this);
  }
};

TEST(Cadencer, WalksChildrenLastToFirstThenTheNodeAndLeavesNewChildrenForNextFrame) {
  DummyCube root("root");
  RecordingMessages messages;
  Recorder rec;
  rec.add_child = true;
  const ProgressHandler h = BindProgress<Recorder, &Recorder::Progress>(&rec);
  auto* a = root.AddNewChild<DummyCube>("a");
  auto* b = root.AddNewChild<DummyCube>("b");
  auto* a1 = a->AddNewChild<DummyCube>("a1");
  auto* a2 = a->AddNewChild<DummyCube>("a2");
  for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(a1), static_cast<Node*>(a2)})
    n->OnProgress = h;

  Cadencer cadencer(root, messages);
  std::vector<std::string> frame_handler;
  cadencer.on_progress = [&](double, double) { rec.order.push_back("frame"); };
  cadencer.FrameWithDelta(0.01);
  // b is the last child, so it goes first. Its handler appends "late" behind it, where a walk
  // towards the first child no longer comes by.
  EXPECT_EQ(rec.order, (std::vector<std::string>{"b", "a2", "a1", "a", "frame"}));

  rec.order.clear();
  rec.add_child = false;
  cadencer.FrameWithDelta(0.01);
  EXPECT_EQ(rec.order, (std::vector<std::string>{"late", "b", "a2", "a1", "a", "frame"}));
}

TEST(Cadencer, LeavesOutTheTimeItWasOff) {
  DummyCube root;
  RecordingMessages messages;
  Cadencer cadencer(root, messages, 10.0);
  std::vector<double> deltas;
  cadencer.on_progress = [&](double dt, double) { deltas.push_back(dt); };
  cadencer.FrameAt(10.5);  // the first frame covers the time since creation
  cadencer.FrameAt(10.6);
  cadencer.SetEnabled(false, 10.7);
  cadencer.FrameAt(30.0);  // off: no frame
  cadencer.SetEnabled(true, 70.7);
  cadencer.FrameAt(70.75);
  // The cadencer was off from 10.7 to 70.7, which is 60 s. The third delta is therefore 70.75 -
  // 10.6 - 60 = 0.15, and the three add up to the 0.75 of NewTime().
  ASSERT_EQ(deltas.size(), 3u);
  EXPECT_NEAR(deltas[0], 0.5, 1e-9);
  EXPECT_NEAR(deltas[1], 0.1, 1e-9);
  EXPECT_NEAR(deltas[2], 0.15, 1e-9);
  EXPECT_NEAR(cadencer.NewTime(), 0.75, 1e-9);
  EXPECT_EQ(cadencer.Frames(), 3);
}

TEST(Cadencer, AFailureNoHandlerCaughtStopsTheFrames) {
  DummyCube root;
  RecordingMessages messages;
  Cadencer cadencer(root, messages);
  cadencer.on_progress = [](double, double) { throw std::runtime_error("model gone"); };
  cadencer.FrameWithDelta(0.02);
  EXPECT_FALSE(cadencer.Enabled());
  EXPECT_EQ(messages.standard, std::vector<std::string>{"model gone"});
  cadencer.FrameWithDelta(0.02);
  // The failed frame was counted, the call after it was not.
  EXPECT_EQ(cadencer.Frames(), 1);
}

TEST(Cadencer, ReleasesSoundEmittersOnceTheirSampleHasPlayed) {
  DummyCube root;
  RecordingMessages messages;
  auto* ship = root.AddNewChild<DummyCube>();
  Sample shot{"Vibro.WAV", {}, 0.05};
  ship->emitters.push_back({&shot, 10, 10000, shot.duration});
  // Same sample, but 0.2 s left to play instead of 0.05. Steps of 0.04 pass 0.05 on the second
  // frame and 0.2 by the sixth.
  ship->emitters.push_back({&shot, 10, 10000, 0.2});
  Cadencer cadencer(root, messages);
  cadencer.FrameWithDelta(0.04);
  EXPECT_EQ(ship->emitters.size(), 2u);
  cadencer.FrameWithDelta(0.04);
  EXPECT_EQ(ship->emitters.size(), 1u);
  for (int i = 0; i < 4; ++i) cadencer.FrameWithDelta(0.04);
  EXPECT_TRUE(ship->emitters.empty());
}

TEST(Cadencer, AZeroDeltaFrameSkipsTheWalkButCallsTheFrameHandler) {
  DummyCube root;
  RecordingMessages messages;
  Recorder rec;
  root.AddNewChild<DummyCube>("a")->OnProgress = BindProgress<Recorder, &Recorder::Progress>(&rec);
  Cadencer cadencer(root, messages);
  int frames = 0;
  cadencer.on_progress = [&](double, double) { ++frames; };
  cadencer.FrameWithDelta(0);
  // The child's handler would have left an "a" here.
  EXPECT_TRUE(rec.order.empty());
  EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace zv
