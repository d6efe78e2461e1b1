#include "programs/network_game.h"

#include <cstdio>

#include "net/guest_session.h"
#include "net/handshake.h"
#include "replay/script_player.h"

namespace zv {
namespace {

// The guest's own menu, shown in the game menu's place while open.
enum GuestEntry { kBackToGame = 0, kLeave = 1 };

class GuestView {
 public:
  GuestView(Program& program, net::GuestSession& session, sim::ScriptPlayer& player, std::string host)
      : program_(program), session_(session), player_(player), host_(std::move(host)) {}

  // One turn: the guest's keys and menu, the host's lines played, a
  // drawing. False once the window closed or the session is over.
  bool Turn() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        closed_ = true;
        return false;
      }
      program_.LocalKeys().HandleEvent(e);
      program_.HandleWindowEvent(e);
      if (e.type == SDL_KEYDOWN && !e.key.repeat && !program_.LocalKeys().IsProgramKey(e.key.keysym))
        MenuKey(e.key.keysym.sym);
    }
    if (left_) return false;
    Game& game = program_.GetGame();
    session_.Service(player_, game, {}, clock_.Now());
    session_.SendKeys(menu_open_ ? 0 : net::PilotKeyBits(program_.LocalKeys()));
    if (session_.GetStage() == net::GuestSession::Stage::kOver) return false;
    program_.SetTitleNote(Note());
    DrawWithOwnMenu(game);
    program_.Present();
    return true;
  }
  bool Closed() const { return closed_; }

 private:
  void MenuKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) {
      menu_open_ = !menu_open_;
      selected_ = kBackToGame;
      return;
    }
    if (!menu_open_) return;
    if (key == SDLK_DOWN || key == SDLK_s) selected_ = kLeave;
    if (key == SDLK_UP || key == SDLK_w) selected_ = kBackToGame;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_u || key == SDLK_KP_3) {
      if (selected_ == kLeave) left_ = true;
      menu_open_ = false;
    }
  }

  std::string Note() const {
    if (session_.GetStage() == net::GuestSession::Stage::kJoining) return "joining " + host_ + "...";
    const double waiting = session_.Waiting(clock_.Now());
    if (waiting > 1) return "waiting for the host (" + std::to_string(static_cast<int>(waiting)) + " s)";
    return "network guest: you fly pilot 2";
  }

  // The game's menu belongs to the host's game; the guest's own menu is
  // drawn in its place and the game's is put back as it was.
  void DrawWithOwnMenu(Game& game) {
    if (!menu_open_) return program_.Draw();
    GameMenu& menu = *game.menu;
    std::vector<std::string> items = {"back", "leave the network game"};
    std::swap(menu.items, items);
    const int selected = menu.selected;
    const bool visible = menu.visible;
    menu.selected = selected_;
    menu.visible = true;
    program_.Draw();
    std::swap(menu.items, items);
    menu.selected = selected;
    menu.visible = visible;
  }

  Program& program_;
  net::GuestSession& session_;
  sim::ScriptPlayer& player_;
  const std::string host_;
  SdlClock clock_;
  bool menu_open_ = false;
  int selected_ = kBackToGame;
  bool left_ = false;
  bool closed_ = false;
};

}  // namespace

void RunHosted(Program& program, net::HostSession& session, uint16_t port, const std::string& news) {
  program.Loop([&] {
    const bool on = program.Turn(true);
    session.Service(program.GetGame());
    const std::string where = "hosting on port " + std::to_string(port);
    program.SetTitleNote(session.GuestPlaying() ? where + ": the guest flies pilot 2"
                                                : (news.empty() ? where + ": no guest yet" : news + " - " + where));
    return on;
  });
}

bool PlayAsGuest(ProgramOptions options, const std::string& host, uint16_t port, std::string& why) {
  net::GuestSession session(options.build, host, port, nullptr);
  sim::SimKeyboard keyboard;
  sim::VirtualClock clock;
  options.keyboard = &keyboard;
  options.clock = &clock;
  Program program(options);
  Game& game = program.GetGame();
  sim::ScriptPlayer player(game, keyboard, clock, *game.services.messages);
  GuestView view(program, session, player, host + ":" + std::to_string(port));
  program.Loop([&view] { return view.Turn(); });
  if (view.Closed() || program.QuitRequested()) {
    session.Leave();
    return true;
  }
  session.Leave();
  why = session.Problem().empty() && game.Closed() ? "the host ended the game" : session.Problem();
  return false;
}

}  // namespace zv
