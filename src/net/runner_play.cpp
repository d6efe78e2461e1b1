#include "net/runner_play.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "net/guest_session.h"
#include "net/handshake.h"
#include "net/host_session.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "sim/runner.h"

namespace zv::net {
namespace {

// A host waits this long for its guest before it gives up.
constexpr double kGuestWaitSeconds = 30;
// And at the end, this long for the guest to have every line.
constexpr uint32_t kFarewellMs = 5000;

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void Say(const std::string& text) { std::cerr << "zorvane-sim: " << text << std::endl; }

void SayTraffic(const NetLink& link, double seconds) {
  const double span = seconds > 0 ? seconds : 1;
  Say("network: sent " + std::to_string(link.BytesSent()) + " bytes (" +
      std::to_string(static_cast<long>(static_cast<double>(link.BytesSent()) / span)) + " B/s), received " +
      std::to_string(link.BytesReceived()) + " bytes (" +
      std::to_string(static_cast<long>(static_cast<double>(link.BytesReceived()) / span)) + " B/s) in " +
      std::to_string(seconds) + " s; round trip " + std::to_string(link.RoundTripMs()) + " ms");
}

}  // namespace

bool HostCanStream(sim::Op op) {
  switch (op) {
    case sim::Op::Frame:
    case sim::Op::Timer:
    case sim::Op::Run:
    case sim::Op::Dump:
    case sim::Op::DumpAsteroids:
    case sim::Op::Layout:
    case sim::Op::Tap:
    case sim::Op::Close:
    case sim::Op::SetWall:
      return true;
    default:
      return false;
  }
}

int HostScript(const std::vector<sim::Command>& script, Build build, MeshLoader& meshes, uint16_t port,
               double speed, std::ostream& out) {
  for (const sim::Command& c : script)
    if (!HostCanStream(c.op)) {
      std::cerr << "line " << c.line
                << ": a network host's script may hold only frame, timer, run, tap, layout, set wall, close and "
                   "dump: this command would change the game behind the guest's back\n";
      return 2;
    }
  std::unique_ptr<HostSession> session;
  try {
    session = std::make_unique<HostSession>(build, port, nullptr, Say);
  } catch (const NetError& e) {
    Say(e.what());
    return 1;
  }
  std::unique_ptr<sim::Recorder> recorder;
  sim::Runner runner(build, meshes, [&](Keyboard& own, Clock& clock) -> Keyboard& {
    recorder = std::make_unique<sim::Recorder>(session->KeysThrough(own), clock, *session);
    return *recorder;
  });
  Game& game = runner.GetGame();
  recorder->Begin(game, sim::ProgramOf(build), "a network game", game.client_width, game.client_height);

  Say("hosting on port " + std::to_string(port) + "; waiting for a guest");
  const auto asked = SteadyClock::now();
  while (!session->GuestPlaying()) {
    if (SecondsSince(asked) > kGuestWaitSeconds) {
      Say("no guest came within " + std::to_string(static_cast<int>(kGuestWaitSeconds)) + " s");
      return 1;
    }
    session->Service(game, 100);
  }

  // Each step is sent at once; then the host waits until the real clock
  // has caught up with the game's wall clock.
  const auto start = SteadyClock::now();
  const double start_wall = runner.GetClock().wall;
  const auto step = [&] {
    recorder->FrameDone();
    session->Service(game);
    for (;;) {
      const double ahead = (runner.GetClock().wall - start_wall) / speed - SecondsSince(start);
      if (ahead <= 0) break;
      session->Service(game, static_cast<uint32_t>(ahead * 1000) + 1);
    }
  };
  runner.Player().after_step = step;
  for (const sim::Command& c : script) {
    if (c.op == sim::Op::Close) recorder->CloseRequested();
    if (c.op == sim::Op::Dump || c.op == sim::Op::DumpAsteroids) {
      recorder->FrameDone();
      recorder->Dump(c.op == sim::Op::DumpAsteroids);
    }
    runner.Execute(c, out);
    step();
  }
  out.flush();
  if (!game.Closed()) {
    recorder->CloseRequested();
    game.Close();
  }
  SayTraffic(session->Link(), SecondsSince(start));
  session->Close(kFarewellMs);
  return 0;
}

int JoinAsGuest(const std::vector<sim::Command>& keys, Build build, MeshLoader& meshes, const std::string& host,
                uint16_t port, std::ostream& out) {
  std::vector<double> ends;  // each run's end on the host's wall clock
  for (const sim::Command& c : keys) {
    if (c.op != sim::Op::Run) {
      std::cerr << "line " << c.line << ": a guest's script holds keys with `run SECONDS FPS KEY...` only\n";
      return 2;
    }
    ends.push_back((ends.empty() ? 0 : ends.back()) + c.numbers[0]);
  }
  std::unique_ptr<GuestSession> session;
  try {
    session = std::make_unique<GuestSession>(build, host, port, nullptr);
  } catch (const NetError& e) {
    Say(e.what());
    return 1;
  }
  sim::Runner runner(build, meshes);
  const auto dump = [&](bool asteroids) {
    sim::Command c;
    c.op = asteroids ? sim::Op::DumpAsteroids : sim::Op::Dump;
    runner.Execute(c, out);
    out.flush();
  };
  const auto start = SteadyClock::now();
  size_t holding = 0;
  bool told_waiting = false;
  while (session->GetStage() != GuestSession::Stage::kOver) {
    session->Service(runner.Player(), runner.GetGame(), dump, SecondsSince(start), 20);
    while (holding < ends.size() && runner.GetClock().wall >= ends[holding]) ++holding;
    sim::SimKeyboard pilot;
    if (holding < keys.size()) pilot.Hold(keys[holding].keys);
    session->SendKeys(PilotKeyBits(pilot));
    const double waiting = session->Waiting(SecondsSince(start));
    if (waiting > 1 && !told_waiting) Say("waiting for the host: nothing came for 1 s");
    told_waiting = waiting > 1;
  }
  SayTraffic(session->Link(), SecondsSince(start));
  if (!session->Problem().empty()) {
    Say(session->Problem());
    return 1;
  }
  Say("the host ended the game");
  return 0;
}

}  // namespace zv::net
