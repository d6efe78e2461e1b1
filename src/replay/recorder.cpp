/*
 * Writes a running game down as script lines. Begin hooks the game's frames and timer ticks: a
 * hook clears read_keys_, the game's own reads through IsDown and IsDownForPoll fill it, and the
 * line is written afterwards, when the keys are known. BeginTicks starts the other kind of
 * recording, in which Tick merges neighbours with equal keys into one line. A frame or a run of
 * ticks is therefore held back for a while, so methods that write other events, such as
 * WindowSized and Dump, call EndFrame and FlushTicks first to keep the order.
 */
#include "replay/recorder.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/version.h"
#include "replay/script.h"

namespace zv::sim {
namespace {

// One script line put together on the stack.
class Line {
 public:
  Line& Text(std::string_view s) {
    const size_t n = std::min(s.size(), sizeof text_ - used_);
    s.copy(text_ + used_, n);
    used_ += n;
    return *this;
  }
  // The shortest text that reads back as the very same double.
  Line& Number(double v) {
    // The returned ptr is one past the last character written, so its distance from the start is
    // the new length.
    used_ = static_cast<size_t>(std::to_chars(text_ + used_, text_ + sizeof text_, v).ptr - text_);
    return *this;
  }
  Line& Whole(int v) {
    used_ = static_cast<size_t>(std::to_chars(text_ + used_, text_ + sizeof text_, v).ptr - text_);
    return *this;
  }
  Line& Keys(const std::array<bool, static_cast<size_t>(Key::Count)>& held) {
    for (size_t k = 0; k < held.size(); ++k)
      if (held[k]) Text(" ").Text(KeyName(static_cast<Key>(k)));
    return *this;
  }
  // The view points into this Line, which is a temporary wherever it is used, so a sink has to
  // copy the text before Append returns.
  void To(LineSink& out) {
    Text("\n");
    out.Append({text_, used_});
  }

 private:
  // A frame line with all 18 keys held takes at most 121 characters: 6 for the word and its blank,
  // 24 for the number, 90 for the keys with theirs, and the line end.
  char text_[256];
  size_t used_ = 0;
};

}  // namespace

void Recorder::WriteHeader(Build build, std::string_view program, std::string_view when, int width, int height) {
  const bool duel = build == Build::Duel;
  std::string header = "# Zorvane recording: " + std::string(program) + " " + std::string(ProgramVersion()) +
                       ", " + (duel ? "duel" : "full") + " build, " + std::string(when) + "\n";
  header += duel ? "# args: --duel\nrecording duel\n" : "# args:\nrecording full\n";
  out_.Append(header);
  // Must follow the header, because ScriptReader refuses a `recording` command that is not the
  // first.
  WindowSized(width, height);
}

void Recorder::BeginTicks(Build build, std::string_view program, std::string_view when, int width, int height) {
  WriteHeader(build, program, when, width, height);
  out_.Flush();
}

// Three ticks holding A, A and B write `ticks 2 A` at the third call, while B waits as a run of
// one until FlushTicks.
void Recorder::Tick(const KeySet& held) {
  // A line holds at most a million ticks (about 4.6 hours).
  if (run_ticks_ > 0 && (held != run_keys_ || run_ticks_ >= 1000000)) FlushTicks();
  run_keys_ = held;
  ++run_ticks_;
}

void Recorder::FlushTicks() {
  if (run_ticks_ == 0) return;
  Line().Text("ticks ").Whole(static_cast<int>(run_ticks_)).Keys(run_keys_).To(out_);
  run_ticks_ = 0;
}

void Recorder::Begin(Game& game, std::string_view program, std::string_view when, int width, int height) {
  WriteHeader(game.build, program, when, width, height);

  GameHooks& hooks = game.Hooks();
  // The hooks keep the addresses of this recorder and of the game, so both must live as long as
  // the hooks can be called.
  hooks.frame_start = [this](double delta_time) { Frame(delta_time); };
  hooks.tick_start = [this](TimerId) { BeginTick(); };
  // A tick's end is written even when its handler fails: the replay must
  // fail the same way.
  const Game& watched = game;
  hooks.tick_end = [this, &watched](TimerId id) { EndTick(watched.Timer(id)); };
  out_.Flush();
}

void Recorder::WindowSized(int width, int height) {
  EndFrame();
  FlushTicks();
  Line().Text("set window ").Whole(width).Text(" ").Whole(height).To(out_);
}

void Recorder::MatchOptionsSet(const MatchOptions& before, const MatchOptions& after) {
  EndFrame();
  FlushTicks();
  if (const std::string lines = MatchOptionLines(before, after); !lines.empty()) out_.Append(lines);
}

void Recorder::CloseRequested() {
  EndFrame();
  FlushTicks();
  Line().Text("close").To(out_);
}

void Recorder::End(double wall) {
  EndFrame();
  FlushTicks();
  // Goes before the dump, which has no time of its own in a replay and is played at the time
  // reached so far.
  Line().Text("set wall ").Number(wall).To(out_);
  Line().Text("dump").To(out_);
  out_.Flush();
}

void Recorder::Dump(bool with_asteroids) {
  EndFrame();
  FlushTicks();
  Line().Text("set wall ").Number(clock_.Now()).To(out_);
  Line().Text(with_asteroids ? "dump asteroids" : "dump").To(out_);
  out_.Flush();
}

bool Recorder::IsDown(Key key) const {
  const bool down = keyboard_.IsDown(key);
  // A key that is held but not asked for leaves no trace, and reading one twice changes nothing.
  if (down) read_keys_[static_cast<size_t>(key)] = true;
  return down;
}

bool Recorder::IsDownForPoll(Key key) const {
  const bool down = keyboard_.IsDownForPoll(key);
  if (down) read_keys_[static_cast<size_t>(key)] = true;
  return down;
}

void Recorder::Frame(double delta_time) {
  // Has to run before read_keys_ is cleared, as it writes the previous frame's keys.
  EndFrame();
  in_frame_ = true;
  frame_time_ = delta_time;
  read_keys_.fill(false);
}

void Recorder::EndFrame() {
  if (!in_frame_) return;
  // Makes a second call do nothing, so a frame written by FrameDone is not written again when the
  // next one starts.
  in_frame_ = false;
  Line().Text("frame ").Number(frame_time_).Keys(read_keys_).To(out_);
}

void Recorder::BeginTick() {
  EndFrame();
  // Taken before the handler runs but written by EndTick, so the line gives the tick's start
  // however long the handler took.
  tick_wall_ = clock_.Now();
  read_keys_.fill(false);
}

// Timer ticks are where the lines go to the file: ten times a second while
// the menu poll runs, from the writer's own thread.
void Recorder::EndTick(const IntervalTimer& timer) {
  Line().Text("set wall ").Number(tick_wall_).To(out_);
  Line().Text("timer ").Text(timer.Name()).Keys(read_keys_).To(out_);
  out_.Flush();
}

}  // namespace zv::sim
