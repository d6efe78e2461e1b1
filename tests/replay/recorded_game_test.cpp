// A game played "live" on a busy machine's uneven turns, through the
// recorder, replays in the runner to the very same state, byte for byte. The
// live keyboard is like the platform's: the menu poll also sees a key
// tapped since the previous poll, and the recording must give the runner's
// poll that key.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/assimp_mesh_loader.h"
#include "replay/background_writer.h"
#include "replay/recorder.h"
#include "sim/runner.h"
#include "sim/state_dump.h"

namespace zv {
namespace {

class TappingKeyboard : public Keyboard {
 public:
  enum Change { Press, Release, Tap };
  void Apply(Key key, Change change) {
    const auto k = static_cast<size_t>(key);
    held_[k] = change == Press || (held_[k] && change != Release);
    tapped_[k] = tapped_[k] || change != Release;
  }
  bool IsDown(Key key) const override { return held_[static_cast<size_t>(key)]; }
  bool IsDownForPoll(Key key) const override {
    return held_[static_cast<size_t>(key)] || tapped_[static_cast<size_t>(key)];
  }
  void PollDone() override { tapped_.fill(false); }

 private:
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, tapped_{};
};

struct Moment {
  double at;  // wall time, s
  Key key;
  TappingKeyboard::Change change;
};

// Choose "Human Vs AI" and fly, fire, turn, make ship 1 anew, open and close
// the menu, reset the kills; then "Exit".
constexpr Moment kPlay[] = {
    // Pilot 2's backward key held under the menu: this keyboard binds it to
    // nothing in the menu, unlike the runner's default keys.
    {0.50, Key::MenuNext, TappingKeyboard::Tap},   {0.55, Key::Down, TappingKeyboard::Press},
    {0.75, Key::Down, TappingKeyboard::Release},   {0.80, Key::MenuChoose, TappingKeyboard::Tap},
    {1.00, Key::W, TappingKeyboard::Press},        {1.00, Key::U, TappingKeyboard::Press},
    {1.05, Key::U, TappingKeyboard::Tap},          {2.50, Key::U, TappingKeyboard::Release},
    {2.60, Key::A, TappingKeyboard::Press},        {3.50, Key::W, TappingKeyboard::Release},
    {3.50, Key::A, TappingKeyboard::Release},      {4.00, Key::F1, TappingKeyboard::Tap},
    {4.50, Key::Escape, TappingKeyboard::Press},   {4.54, Key::Escape, TappingKeyboard::Release},
    {5.50, Key::Escape, TappingKeyboard::Tap},     {6.00, Key::S, TappingKeyboard::Press},
    {6.00, Key::KP_3, TappingKeyboard::Press},     {7.00, Key::S, TappingKeyboard::Release},
    {7.10, Key::F5, TappingKeyboard::Press},       {7.15, Key::F5, TappingKeyboard::Release},
    {7.50, Key::KP_3, TappingKeyboard::Release},   {8.00, Key::Escape, TappingKeyboard::Press},
    {8.04, Key::Escape, TappingKeyboard::Release}, {9.00, Key::MenuNext, TappingKeyboard::Press},
    {10.0, Key::MenuNext, TappingKeyboard::Release}, {10.5, Key::MenuChoose, TappingKeyboard::Press},
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RecordedGame, ReplaysToTheSameState) {
  for (const Build build : {Build::Full, Build::Duel}) {
    SCOPED_TRACE(build == Build::Duel ? "duel" : "full");
    const auto path = std::filesystem::path(::testing::TempDir()) / "recorded_game.sim";
    AssimpMeshLoader meshes;
    TappingKeyboard keyboard;
    sim::VirtualClock clock;
    sim::SoundRecorder sounds;
    sim::MessageRecorder messages;
    std::string live_state;
    {
      sim::BackgroundWriter file(path);
      sim::Recorder recorder(keyboard, clock, file);
      Game game({&clock, &recorder, &sounds, &meshes, &messages}, build, EmbeddedAssetLookup(), "");
      game.Start();
      recorder.Begin(game, "zorvane-test", "today", game.client_width, game.client_height);

      // Turns 5 to 40 ms apart; the window shrinks half-way.
      uint32_t random = 12345;
      size_t next = 0;
      while (!game.Closed() && clock.wall < 20) {
        random = random * 1664525 + 1013904223;
        clock.wall += 0.005 + static_cast<double>((random >> 8) % 36) / 1000;
        for (; next < std::size(kPlay) && kPlay[next].at <= clock.wall; ++next)
          keyboard.Apply(kPlay[next].key, kPlay[next].change);
        if (clock.wall > 6.5 && game.client_width != 800) {
          game.SetWindowSize(800, 600);
          recorder.WindowSized(800, 600);
        }
        game.FireDueTimers(clock.wall);
        if (!game.Closed()) game.RunFrameAt(clock.wall);
      }
      ASSERT_TRUE(game.Closed()) << "the session did not reach Exit";
      // The menu's next and choose keys were only tapped between two polls:
      // the polls saw them and started "Human Vs AI".
      EXPECT_TRUE(game.battle.ship(2).bot_active);
      EXPECT_GT(game.Frames().Frames(), 150);
      recorder.End(clock.wall);
      live_state = sim::DumpState({game, clock, sounds, messages, game.Closed(), false}, false) + "\n";
    }

    const auto script = sim::ParseScript(ReadFile(path));
    sim::Runner runner(build, meshes);
    std::ostringstream out;
    for (const sim::Command& c : script) runner.Execute(c, out);
    EXPECT_TRUE(out.str() == live_state) << "replayed:\n" << out.str() << "live:\n" << live_state;
  }
}

class Lines : public sim::LineSink {
 public:
  void Append(std::string_view more) override { text += more; }
  void Flush() override {}
  std::string text;
};

TEST(RecordedGame, AFrameLineNamesOnlyTheKeysOfItsOwnFrame) {
  // W is let go between two menu polls: the frames after that must not
  // name it, whatever the frames and the poll before it read.
  AssimpMeshLoader meshes;
  TappingKeyboard keyboard;
  sim::VirtualClock clock;
  sim::SoundRecorder sounds;
  sim::MessageRecorder messages;
  Lines lines;
  sim::Recorder recorder(keyboard, clock, lines);
  Game game({&clock, &recorder, &sounds, &meshes, &messages}, Build::Duel, EmbeddedAssetLookup(), "");
  game.Start();
  recorder.Begin(game, "zorvane-test", "today", game.client_width, game.client_height);
  // One turn `step` seconds after the previous one.
  const auto turn = [&](double step) {
    clock.wall += step;
    game.FireDueTimers(clock.wall);
    game.RunFrameAt(clock.wall);
  };
  turn(0.1);
  keyboard.Apply(Key::Escape, TappingKeyboard::Tap);
  turn(0.1);  // the menu goes
  turn(0.1);  // the next poll starts the frames
  ASSERT_TRUE(game.FramesRunning());
  keyboard.Apply(Key::W, TappingKeyboard::Press);
  turn(0.02);
  turn(0.02);
  keyboard.Apply(Key::W, TappingKeyboard::Release);
  turn(0.02);
  turn(0.02);
  recorder.FrameDone();
  std::vector<std::string> frames;
  std::istringstream in(lines.text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("frame ", 0) == 0) frames.push_back(line);
  ASSERT_GE(frames.size(), 4u);
  const auto names_w = [](const std::string& line) { return (line + " ").find(" W ") != std::string::npos; };
  EXPECT_TRUE(names_w(frames[frames.size() - 3])) << lines.text;
  EXPECT_FALSE(names_w(frames[frames.size() - 2])) << lines.text;
  EXPECT_FALSE(names_w(frames.back())) << lines.text;
}

}  // namespace
}  // namespace zv
