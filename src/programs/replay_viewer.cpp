#include "programs/replay_viewer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "assets/data_file.h"
#include "programs/launch.h"
#include "render/replay_timeline.h"
#include "replay/replay.h"
#include "replay/replay_seeker.h"
#include "replay/script_player.h"

namespace zv {
namespace {

constexpr double kFastForward = 4;
constexpr double kStepBack = 5;  // seconds, the Left arrow
// The largest recording the viewer reads.
constexpr size_t kLargestRecording = 64 * kMiB;

class ReplayViewer {
 public:
  ReplayViewer(Program& program, sim::Replay& replay, sim::ReplaySeeker& seeker, std::string file, double length)
      : program_(program),
        replay_(replay),
        seeker_(seeker),
        file_(std::move(file)),
        place_(seeker.Start()),
        end_(seeker.Start() + length) {
    program_.add_overlay = [this](Overlay& out, int width, int height) {
      return AddReplayTimeline(out, program_.GetRenderer().Font(), Timeline(), width, height);
    };
  }
  ~ReplayViewer() { program_.add_overlay = nullptr; }
  ReplayViewer(const ReplayViewer&) = delete;
  ReplayViewer& operator=(const ReplayViewer&) = delete;

  // One turn: the viewer's keys, the recording played up to its place on
  // the clock, a drawing. False once left.
  bool Turn() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) return false;
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_SPACE) paused_ = !paused_;
      // Back five seconds (each press, and again while held), or to the start.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_LEFT) SeekTo(place_ - kStepBack);
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_HOME) SeekTo(seeker_.Start());
      program_.HandleWindowEvent(e);
    }
    const double now = clock_.Now();
    // While a box the replay showed was up, the replay stood still.
    const double in_boxes = program_.TakeTimeInBoxes();
    const double step = started_ ? std::max(0.0, now - last_turn_ - in_boxes) : 0;
    started_ = true;
    last_turn_ = now;
    fast_ = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_RIGHT] != 0;
    if (!paused_) place_ += step * (fast_ ? kFastForward : 1);
    seeker_.PlayUntil(place_);
    // At the end, or at a stop, the place stays where the replay stands: a
    // step back goes back from there.
    if (replay_.Over()) place_ = std::min(place_, seeker_.Wall());
    if (replay_.Over() && !told_ && !replay_.Problem().empty()) {
      std::fprintf(stderr, "zorvane: %s: %s; the replay stops there\n", file_.c_str(),
                   replay_.Problem().c_str());
      told_ = true;
    }
    program_.SetTitleNote(Note(fast_));
    program_.Draw();
    program_.Present();
    return true;
  }

 private:
  void SeekTo(double wall) {
    place_ = std::max(wall, seeker_.Start());
    seeker_.SeekTo(place_);
  }

  TimelineState Timeline() const {
    TimelineState t;
    const double start = seeker_.Start();
    t.place = place_ - start;
    // A recording cut short runs as far as it was played.
    t.length = std::max(end_, replay_.Over() ? place_ : end_) - start;
    if (replay_.Over())
      t.status = replay_.Problem().empty() ? "ended" : "stopped";
    else if (paused_)
      t.status = "paused";
    else if (fast_)
      t.status = "x4";
    return t;
  }

  std::string Note(bool fast) const {
    if (replay_.Over())
      return replay_.Problem().empty()
                 ? "replay ended (Escape leaves)"
                 : "replay stopped at " + replay_.Problem().substr(0, replay_.Problem().find(':'));
    if (paused_) return "replay paused (Space goes on)";
    return fast ? "replay x4" : "replay";
  }

  Program& program_;
  sim::Replay& replay_;
  sim::ReplaySeeker& seeker_;
  const std::string file_;
  SdlClock clock_;  // the real clock the replay's pace follows
  double place_;    // where the replay stands on the recording's wall clock
  const double end_;  // where the recording ends on its wall clock
  double last_turn_ = 0;
  bool started_ = false;
  bool paused_ = false;
  bool fast_ = false;  // the Right arrow held
  bool told_ = false;
};

}  // namespace

int WatchReplay(ProgramOptions options, const std::string& file, const std::string& dump_path) {
  std::unique_ptr<sim::Replay> replay;
  double length = 0;
  try {
    const std::vector<unsigned char> bytes = ReadDataFile(file, kLargestRecording);
    std::string text(bytes.begin(), bytes.end());
    length = sim::RecordingLength(text);
    replay = std::make_unique<sim::Replay>(std::move(text), options.build);
  } catch (const sim::ScriptError& e) {
    std::fprintf(stderr, "zorvane: %s: %s\n", file.c_str(), e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvane: %s\n", e.what());
    return 2;
  }
  sim::SimKeyboard keyboard;
  sim::VirtualClock clock;
  options.keyboard = &keyboard;
  options.clock = &clock;
  options.keep_events = !dump_path.empty();
  Program program(options);
  Game& game = program.GetGame();
  sim::ScriptPlayer player(game, keyboard, clock, *game.services.messages);
  sim::ReplaySeeker seeker(game, *replay, player, keyboard, clock, {&program.KeptSounds(), &program.KeptMessages()});
  ReplayViewer viewer(program, *replay, seeker, file, length);
  program.Loop([&viewer] { return viewer.Turn(); });
  return WriteStateAtExit(dump_path, program.End());
}

}  // namespace zv
