/*
 * Runs a network game inside the program's own loop, for the host or for a guest or watcher.
 * Connect puts hooks into the program, so that each due tick hands its sampled keys to the network
 * game, and confirmed ticks come back as the recording. Both entry points build the network game,
 * connect it, loop over turns that also service the network, then leave and print a summary. The
 * guest's side further wraps the hooks, so that its menu sees the keys first and draws over the
 * game's.
 */
#include "programs/network_game.h"

#include <cstdio>
#include <memory>

#include "net/net_play.h"

namespace zv {
namespace {

// The guest's own menu, shown in the game menu's place while open.
enum GuestEntry { kBackToGame = 0, kLeave = 1 };

// The options keep a reference to `news`, so the caller's string must live as long as messages can
// still arrive.
net::NetOptions OptionsOf(const Program& program, const NetworkRequest& request, std::string& news) {
  net::NetOptions options;
  options.build = program.GetBuild();
  options.input_delay = request.input_delay;
  options.password = request.password;
  options.tell = [&news](const std::string& text) {
    std::fprintf(stderr, "zorvane: %s\n", text.c_str());
    news = text;
  };
  return options;
}

// Both sides: the program's ticks go through the network game, whose
// confirmed ticks are the recording.
double SecondsNow() { return static_cast<double>(SDL_GetTicks64()) / 1000; }

void Connect(Program& program, net::NetPlay& play, bool& close_asked) {
  // With a run hook set, the program records nothing itself, so guessed keys never reach the
  // recording. A tick with the close bit is recorded as a close, without its keys.
  play.confirmed = [&program](long, net::InputBits keys) {
    if (keys & net::kCloseBit) program.RecordClose();
    else program.Record(net::KeysOf(keys));
  };
  Program::NetworkTicks ticks;
  // False makes the program postpone the tick's slot and try again, so no game time is lost while
  // waiting.
  ticks.run = [&play](const KeySet& local) {
    play.Service(SecondsNow());
    if (!play.CanRun()) return false;
    play.Run(local);
    return true;
  };
  ticks.lead = [&play] { return play.Lead(); };
  // Only a flag is set here: the local game stays open, and each side's loop decides what a close
  // means.
  ticks.close = [&close_asked] { close_asked = true; };
  if (net::RollbackSound* sounds = program.RollbackSounds())
    play.before_tick = [sounds](long tick, bool again) { sounds->BeforeTick(tick, again); };
  program.RunTicksThrough(ticks);
}

}  // namespace

void RunHosted(Program& program, const NetworkRequest& request) {
  std::string news;
  std::unique_ptr<net::NetPlay> play;
  net::GameStepper stepper(program.GetGame(), program.Ticker(), program.TickKeys(), program.GameClock(), {});
  play = net::NetPlay::Host(OptionsOf(program, request, news), request.address, request.port, stepper);
  bool close_asked = false;
  Connect(program, *play, close_asked);
  const std::string where = "hosting on port " + std::to_string(request.port);
  const double start = SecondsNow();
  program.Loop([&] {
    if (close_asked) play->RequestClose();
    const bool on = program.Turn(true);
    play->Service(SecondsNow());
    // On port 4000 with two watchers and no news this reads "hosting on port 4000: no guest yet, 2
    // watching".
    std::string note = play->GuestPlaying() ? where + ": the guest flies pilot 2"
                                            : (news.empty() ? where + ": no guest yet" : news + " - " + where);
    if (play->Watchers() > 0) note += ", " + std::to_string(play->Watchers()) + " watching";
    program.SetTitleNote(note);
    // With a run hook, neither a closed game nor a quit signal stops the program's loop, so the
    // end must come from here.
    return on && !play->Finished();
  });
  play->Leave(1000);
  std::fprintf(stderr, "zorvane: %s\n", play->Summary(SecondsNow() - start).c_str());
}

namespace {

// The guest's own menu: Escape opens and closes it, the menu's keys move
// and choose; the game's menu belongs to the host.
class GuestMenu {
 public:
  // Takes the keys sampled for a tick; returns the pilot's keys (none
  // while the menu is open).
  KeySet Take(const KeySet& keys) {
    // True only in the first sample that has the key down: Escape held over three samples toggles
    // the menu once.
    const auto pressed = [&](Key k) { return keys[static_cast<size_t>(k)] && !last_[static_cast<size_t>(k)]; };
    if (pressed(Key::Escape)) {
      open_ = !open_;
      // The menu always reopens on the harmless entry.
      selected_ = kBackToGame;
    } else if (open_) {
      if (pressed(Key::MenuNext)) selected_ = kLeave;
      if (pressed(Key::MenuPrevious)) selected_ = kBackToGame;
      if (pressed(Key::MenuChoose)) {
        left_ = selected_ == kLeave;
        open_ = false;
      }
    }
    last_ = keys;
    return open_ ? KeySet{} : keys;
  }
  bool Left() const { return left_; }

  // The game's menu belongs to the host's game; the guest's own menu is
  // drawn in its place and the game's is put back as it was.
  void Draw(Program& program) const {
    if (!open_) return program.Draw();
    GameMenu& menu = *program.GetGame().menu;
    std::vector<std::string> items = {"back", "leave the network game"};
    // The ticks run on this same menu object, so the game's entries wait in `items` and go back
    // after the picture is drawn.
    std::swap(menu.items, items);
    const int selected = menu.selected;
    const bool visible = menu.visible;
    menu.selected = selected_;
    menu.visible = true;
    program.Draw();
    std::swap(menu.items, items);
    menu.selected = selected;
    menu.visible = visible;
  }

 private:
  KeySet last_{};
  bool open_ = false;
  int selected_ = kBackToGame;
  bool left_ = false;
};

}  // namespace

bool PlayAsGuest(Program& program, const NetworkRequest& request, std::string& why) {
  std::string news;
  net::GameStepper stepper(program.GetGame(), program.Ticker(), program.TickKeys(), program.GameClock(), {});
  std::unique_ptr<net::NetPlay> play =
      request.watch ? net::NetPlay::Watch(OptionsOf(program, request, news), request.address, request.port, stepper)
                    : net::NetPlay::Join(OptionsOf(program, request, news), request.address, request.port, stepper);
  bool close_asked = false;
  Connect(program, *play, close_asked);
  GuestMenu menu;
  Program::NetworkTicks ticks = program.NetworkHooks();
  // Copied before the hook is replaced, so the wrapper calls Connect's hook and not itself.
  const auto run = ticks.run;
  ticks.run = [&menu, run](const KeySet& local) { return run(menu.Take(local)); };
  ticks.draw = [&menu, &program] { menu.Draw(program); };
  program.RunTicksThrough(ticks);
  const std::string host = request.address + ":" + std::to_string(request.port);
  const double start = SecondsNow();
  bool recording_checked = false;
  program.Loop([&] {
    const bool on = program.Turn(true);
    play->Service(SecondsNow());
    // Checked once, in the first turn that has a rollback.
    if (play->GetRollback() && !recording_checked) {
      // A game joined late has no start to record from.
      recording_checked = true;
      if (play->StartTick() != 0) program.DropRecording();
    }
    const bool joining = play->GetStage() == net::NetPlay::Stage::kJoining;
    if (request.watch) program.SetTitleNote(joining ? "watching " + host + "..." : "watching " + host);
    else program.SetTitleNote(joining ? "joining " + host + "..." : "network guest: you fly pilot 2");
    return on && !close_asked && !menu.Left() && !play->Finished() &&
           play->GetStage() != net::NetPlay::Stage::kOver;
  });
  // Read before leaving, so that it tells how the loop ended.
  const bool finished = play->Finished();
  play->Leave(500);
  std::fprintf(stderr, "zorvane: %s\n", play->Summary(SecondsNow() - start).c_str());
  // Closing the window wins over whatever else ended the game, so no local game follows.
  if (close_asked || program.QuitRequested()) return true;
  why = finished ? "the host ended the game" : play->Problem();
  return false;
}

}  // namespace zv
