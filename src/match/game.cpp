/*
 * Builds the arena, finds by name the scene nodes that the rules and the HUD work on, and connects
 * the frame driver and the interval timers to the game's own handlers. The pointers gathered here
 * are borrowed from the arena, which the game owns. Construction places no ships: Start does that,
 * drawing types and places from the battle's random source. Afterwards the program drives the game
 * by asking for frames and firing due timers, until Close sets the flag that holds further due
 * timers back.
 */
#include "match/game.h"

#include <cmath>
#include <stdexcept>

namespace zv {
namespace {

BattleScene BindBattleScene(const Arena& a) {
  BattleScene s;
  s.world = &a.Get<DummyCube>("World");
  s.camera_target = &a.Get<DummyCube>("cam");
  s.camera = &a.Get<CameraNode>("GLCamera1");
  s.storage = &a.Get<DummyCube>("Storage");
  s.sprite_layer = &a.Get<DummyCube>("DCMain");
  s.ship_materials = &a.Library("GLMaterialLibrary1");
  s.effect_materials = &a.Library("GLMatLib2");
  if (!a.sounds || a.sounds->Name() != "GLSoundLibrary1") throw std::runtime_error("arena has no GLSoundLibrary1");
  s.sounds = a.sounds.get();
  return s;
}

PilotGauges BindGauges(const Arena& a, char pilot, float offset) {
  const std::string n(1, pilot);
  return {&a.Get<HudSprite>("Life" + n), &a.Get<HudSprite>("Shield" + n), &a.Get<HudSprite>("ammo" + n),
          &a.Get<HudSprite>("Fuels" + n), &a.Get<HudText>("GLHUDText" + n), offset};
}

}  // namespace

// The arena is declared before the battle in the class, so it is already built when the battle's
// initializer looks up its nodes. The callbacks below capture this, which stays valid because a
// Game cannot be copied.
Game::Game(const Services& services_in, Build build_in, const AssetLookup& assets, std::string url)
    : services(services_in),
      build(build_in),
      about_url(std::move(url)),
      arena(BuildArena(ArenaDescription(), assets)),
      battle(services_in, build_in, BindBattleScene(*arena)) {
  const Arena& a = *arena;
  hud.pilots = {BindGauges(a, '1', 0), BindGauges(a, '2', 500)};
  hud.clock = &a.Get<HudText>("Time_z");
  hud.winner = &a.Get<HudText>("WinText");
  menu = &a.Get<GameMenu>("GLGameMenu1");
  light_spinner = &a.Get<DummyCube>("GLDummyCube1");
  listener = &a.Get<CameraNode>(a.sound_manager.listener);
  caption = a.window.caption;
  battle.collision_caption = a.panel.caption;
  client_width = a.window.width;
  client_height = a.window.height;

  const double now = services.clock->Now();
  frames_ = std::make_unique<FrameDriver>(*services.messages, now);
  frames_->update_objects = [this](double dt, double) { UpdateObjects(dt); };
  frames_->frame_handler = [this](double dt, double) { FrameHandler(dt); };
  // The hook is looked up on each call, so the program may fill it in after construction; an empty
  // one is skipped.
  frames_->frame_start = [this](double dt) {
    if (hooks_.frame_start) hooks_.frame_start(dt);
  };
  frames_->update_sound = [this] {
    if (hooks_.sound_update) hooks_.sound_update();
  };
  frames_->SetEnabled(a.frame_driver.enabled, now);
  BindTimers();
}

// TimerId values index the timers by position, so the description must list Timer1 to Timer4 in
// that order, each with its matching handler name; otherwise construction fails here instead of
// running the wrong handler.
void Game::BindTimers() {
  if (arena->timers.size() != timers_.size()) throw std::runtime_error("the main window needs Timer1 to Timer4");
  const double now = services.clock->Now();
  for (size_t i = 0; i < timers_.size(); ++i) {
    const TimerSettings& t = arena->timers[i];
    if (t.name != "Timer" + std::to_string(i + 1) || t.on_timer != t.name + "Timer")
      throw std::runtime_error("timer " + t.name + " is not bound as expected");
    timers_[i] = std::make_unique<IntervalTimer>(t.name, t.interval_ms / 1000.0);
    timers_[i]->SetEnabled(false, now);
    timers_[i]->SetEnabled(t.enabled, now);
  }
  const auto bind = [this](TimerId id, void (Game::*handler)()) {
    Timer(id).on_timer = [this, id, handler] {
      if (hooks_.tick_start) hooks_.tick_start(id);
      // The destructor reports the tick's end even when the handler throws, so each tick_start is
      // paired with a tick_end.
      struct TickEnd {
        Game& game;
        TimerId id;
        ~TickEnd() {
          if (game.hooks_.tick_end) game.hooks_.tick_end(id);
        }
      } end{*this, id};
      (this->*handler)();
    };
  };
  bind(TimerId::MenuPoll, &Game::PollMenu);
  bind(TimerId::Respawn, &Game::RespawnDestroyed);
  bind(TimerId::MatchEnd, &Game::EndMatch);
  bind(TimerId::WinnerShown, &Game::HideWinner);
}

bool Game::FireTimer(std::string_view name) {
  for (auto& t : timers_)
    if (t->Name() == name) {
      t->Fire(*services.messages);
      return true;
    }
  return false;
}

// Rewrites the stored folders in place, so call it once: a second call with the relative root
// "data" would turn "data/x" into "data/data/x". An empty root or folder changes nothing.
void Game::UseDataFolder(const std::filesystem::path& root) {
  for (auto& library : arena->libraries)
    if (!root.empty() && !library->texture_folder.empty())
      library->texture_folder = (root / library->texture_folder).string();
}

void Game::SetWindowSize(int width, int height) {
  client_width = width;
  client_height = height;
}

void Game::FireDueTimers(double wall) {
  // Once "Exit" was chosen the program has ended: a later timer due at the
  // same instant does not run.
  for (auto& t : timers_)
    if (!closed_) t->FireIfDue(wall, *services.messages);
}

// Infinity when no timer is enabled, so a caller must be ready for a wait without end.
double Game::NextTimerDue() const {
  double next = INFINITY;
  for (const auto& t : timers_)
    if (t->Enabled()) next = std::min(next, t->NextDue());
  return next;
}

void Game::Start() {
  Random& random = battle.random;
  // The pilots' ships side by side, then the bots' ships scattered ahead of
  // them.
  battle.ship(1).Create(battle, MakePoint(-2, 0, 44), random.Next(6), 1);
  // Has to follow Create, which in the full build hands the ship to the bot.
  battle.ship(1).bot_active = false;
  battle.ship(2).Create(battle, MakePoint(-4, 0, 44), random.Next(6), 2);
  battle.ship(2).bot_active = false;
  if (build == Build::Full) {
    for (int n = 3; n <= 5; ++n) {
      // Drawn in separate statements because C++ leaves the evaluation order of call arguments
      // open, and the order of the draws decides which number each value gets.
      const int x = random.Next(22);
      const int z = 44 + random.Next(22);
      const int type = random.Next(6);
      battle.ship(n).Create(battle, MakePoint(float(x), 0, float(z)), type, n);
    }
  }
  battle.asteroids.Build(battle);
  battle.Present();
}

void Game::PlaceShipAnew(int n) {
  Random& random = battle.random;
  // The draws keep a fixed order of x, z, type; ship 1 takes no draw for z, so it uses up one
  // number fewer than the others.
  const int x = n == 1 ? 6 + random.Next(11) : 6 - random.Next(11);
  const int z = n == 1 ? 44 : 44 + random.Next(22);
  const int type = random.Next(6);
  Ship& ship = battle.ship(n);
  // Read before Create, which may overwrite it; it is put back only for the pilots' slots 1 and 2,
  // and only under the option that lets pilots keep their ships.
  const bool bot = ship.bot_active;
  ship.Create(battle, MakePoint(float(x), 0, float(z)), type, n);
  // The full build's creation hands every ship to the bot.
  if (n <= 2 && match_options.pilots_keep_ships) ship.bot_active = bot;
}

// Only marks the game as closed; the program has to ask Closed and end itself.
void Game::Close() {
  menu->visible = true;
  closed_ = true;
}

}  // namespace zv
