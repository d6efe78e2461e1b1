#include "net/runner_play.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <thread>

#include "net/pace.h"
#include "replay/background_writer.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "sim/runner.h"

namespace zv::net {
namespace {

// A host waits this long for its first guest before it gives up.
constexpr double kGuestWaitSeconds = 30;
// The most ticks one turn runs to catch up.
constexpr int64_t kMostTicksPerTurn = 240;

using SteadyClock = std::chrono::steady_clock;

void Say(const std::string& text) { std::cerr << "zorvane-sim: " << text << std::endl; }

struct KeyStep {
  int64_t ticks;
  KeySet keys;
};

// The script's keys tick by tick, and its dumps. False (said why) for a
// script that is not keys then dumps.
bool ReadScript(const std::vector<sim::Command>& script, std::vector<KeyStep>& steps,
                std::vector<sim::Command>& dumps) {
  for (const sim::Command& c : script) {
    const bool dump = c.op == sim::Op::Dump || c.op == sim::Op::DumpAsteroids;
    const bool keys = c.op == sim::Op::Ticks || (c.op == sim::Op::Run && c.numbers[1] == 60);
    if (dump) {
      dumps.push_back(c);
    } else if (!keys || !dumps.empty()) {
      std::cerr << "line " << c.line
                << ": a network game's script holds `ticks N KEY...` or `run SECONDS 60 KEY...` lines, then "
                   "dumps\n";
      return false;
    } else if (c.op == sim::Op::Ticks) {
      KeySet held{};
      for (const Key k : c.keys) held[static_cast<size_t>(k)] = true;
      steps.push_back({static_cast<int64_t>(c.numbers[0]), held});
    } else {
      sim::SimKeyboard keyboard;
      keyboard.Hold(c.keys);
      // The nearest whole tick, a half up (seconds are never negative).
      const double ticks = c.numbers[0] * 60, whole = std::floor(ticks);
      steps.push_back({static_cast<int64_t>(ticks - whole >= 0.5 ? whole + 1 : whole), keyboard.Held()});
    }
  }
  return true;
}

// The keys of the script's tick `tick` (counted from 0), and whether the
// script has come to its end.
const KeySet* KeysAt(const std::vector<KeyStep>& steps, int64_t tick) {
  for (const KeyStep& s : steps) {
    if (tick < s.ticks) return &s.keys;
    tick -= s.ticks;
  }
  return nullptr;
}

}  // namespace

int PlayNetworkScript(const RunnerNetOptions& options, const std::vector<sim::Command>& script, Build build,
                      MeshLoader& meshes, std::ostream& out) {
  std::vector<KeyStep> steps;
  std::vector<sim::Command> dumps;
  if (!ReadScript(script, steps, dumps)) return 2;

  sim::Runner runner(build, meshes);
  GameStepper stepper(runner.GetGame(), runner.Player().Driver(), runner.Keys(), runner.WallClock(),
                      {&runner.KeptSounds(), &runner.KeptMessages()});
  NetOptions net;
  net.build = build;
  net.input_delay = options.input_delay;
  net.password = options.password;
  net.tell = Say;
  std::unique_ptr<NetPlay> play;
  try {
    play = options.side == Side::kHost    ? NetPlay::Host(net, options.address, options.port, stepper)
           : options.side == Side::kGuest ? NetPlay::Join(net, options.address, options.port, stepper)
                                          : NetPlay::Watch(net, options.address, options.port, stepper);
  } catch (const NetError& e) {
    Say(e.what());
    return 1;
  }

  std::unique_ptr<sim::BackgroundWriter> file;
  std::unique_ptr<sim::Recorder> recorder;
  if (!options.recording.empty()) {
    file = std::make_unique<sim::BackgroundWriter>(options.recording);
    recorder = std::make_unique<sim::Recorder>(runner.Keys(), runner.WallClock(), *file);
  }
  play->confirmed = [&](int64_t, InputBits keys) {
    if (!recorder) return;
    if (keys & kCloseBit) recorder->CloseRequested();
    else recorder->Tick(KeysOf(keys));
  };

  const auto start = SteadyClock::now();
  const auto now = [&] { return std::chrono::duration<double>(SteadyClock::now() - start).count(); };
  if (options.side == Side::kHost) Say("hosting on port " + std::to_string(options.port) + "; waiting for a guest");
  while (options.side == Side::kHost && options.wait_for_guest && !play->GuestPlaying()) {
    if (now() > kGuestWaitSeconds) {
      Say("no guest came within " + std::to_string(static_cast<int>(kGuestWaitSeconds)) + " s");
      return 1;
    }
    play->Service(now(), 50);
  }

  const double slot = 1 / (60 * options.speed);
  bool started = false;
  double origin = 0;  // the real time at which this side's tick 0 of the script began
  int64_t run = 0;  // ticks this side has run
  PaceKeeper pace;
  while (play->GetStage() != NetPlay::Stage::kOver && !play->Finished()) {
    // Until the next tick is due; a side held back for the other's inputs
    // waits in the transport instead, which returns as soon as they come.
    // (Behind its schedule, it would otherwise poll without a pause and
    // take a whole core from the other side and the link while it waits.)
    const bool due = started && play->CanRun();
    const double until = due ? origin + static_cast<double>(run + 1) * slot : now() + 0.02;
    play->Service(now(), static_cast<uint32_t>(std::clamp((until - now()) * 1000, 0.0, 20.0)));
    if (!play->CanRun()) continue;
    if (!started) {
      started = true;
      origin = now();
      // A guest that joined late has no start to record from.
      if (recorder && play->GetRollback()->Tick() != 0) {
        Say("a game joined late is not recorded");
        recorder.reset();
      }
      if (recorder)
        recorder->BeginTicks(build, sim::ProgramOf(build), "a network game", runner.GetGame().client_width,
                             runner.GetGame().client_height);
    }
    origin += pace.OriginShift(play->Lead(), now(), slot);
    for (int64_t n = 0; n < kMostTicksPerTurn && play->CanRun() && !play->Finished() &&
                     origin + static_cast<double>(run) * slot <= now();
         ++n) {
      const KeySet* keys = KeysAt(steps, run);
      if (!keys && options.side == Side::kHost) play->RequestClose();
      play->Run(keys ? *keys : KeySet{});
      ++run;
    }
    play->Service(now());
  }
  const double played = now();
  const bool finished = play->Finished();
  play->Leave(5000);
  std::cerr << play->Summary(played) << std::endl;
  if (!play->Problem().empty()) {
    Say(play->Problem());
    return 1;
  }
  if (!finished) return 1;
  for (const sim::Command& c : dumps) runner.Execute(c, out);
  out.flush();
  if (recorder) {
    recorder->End(runner.WallClock().wall);
    file->Finish();
  }
  if (options.side != Side::kHost) Say("the host ended the game");
  return 0;
}

}  // namespace zv::net
