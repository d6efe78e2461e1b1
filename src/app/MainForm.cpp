/*
 * Builds the arena from its description, ties its named nodes and handler names to one main
 * window, and runs that window's per-frame logic. The constructor binds fields and handlers and
 * reads the captions and client size; FormCreate then fills the ship slots and the asteroid field.
 * The cadencer's progress callback moves shots and the camera, while node callbacks refresh the
 * gauges and the countdown. Interval timers are separate: they fire only when the caller passes a
 * wall time to FireDueTimers. The frame handler and the gauges meet in shared state, such as the
 * kill counts kept in the Tag of the two HUD texts.
 */
#include "app/MainForm.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "asteroids/asteroid_field.h"
#include "core/guard.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"

namespace zv {

TForm1* Form1 = nullptr;

namespace {

// Writes printf-style text into an existing string without allocating once
// the string has grown to its usual length.
template <class... Args>
void SetText(std::string& out, const char* format, Args... args) {
  // snprintf returns the length the text would have had, so n is clamped: a result of 80 keeps the
  // 63 characters that fit, and a negative error result gives an empty string.
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, args...);
  out.assign(buffer, static_cast<size_t>(std::max(0, std::min(n, int(sizeof buffer) - 1))));
}

}  // namespace

TForm1::TForm1(const Services& services_in, Build build_in, const AssetLookup& assets, std::string url)
    : services(services_in), build(build_in), about_url(std::move(url)) {
  // Refuses before anything is built; the destructor clears Form1, so another window can follow
  // once this one is gone.
  if (Form1) throw std::logic_error("only one main window may exist");
  // Both Bind calls read the arena, so it has to exist before them.
  arena = BuildArena(ArenaDescription(), assets);
  Form1 = this;
  BindFields();
  BindHandlers();
  Caption = arena->window.caption;
  Panel1_Caption = arena->panel.caption;
  ClientWidth = arena->window.width;
  ClientHeight = arena->window.height;
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

// The fields are non-owning pointers to objects the arena holds, so they are valid only as long as
// it is.
void TForm1::BindFields() {
  Arena& a = *arena;
  World = &a.Get<DummyCube>("World");
  cam = &a.Get<DummyCube>("cam");
  GLCamera1 = &a.Get<CameraNode>("GLCamera1");
  GLCamera2 = &a.Get<CameraNode>("GLCamera2");
  Storage = &a.Get<DummyCube>("Storage");
  DCMain = &a.Get<DummyCube>("DCMain");
  GLDummyCube1 = &a.Get<DummyCube>("GLDummyCube1");
  GLHUDText1 = &a.Get<HudText>("GLHUDText1");
  GLHUDText2 = &a.Get<HudText>("GLHUDText2");
  Time_z = &a.Get<HudText>("Time_z");
  WinText = &a.Get<HudText>("WinText");
  Shield1 = &a.Get<HudSprite>("Shield1");
  Life1 = &a.Get<HudSprite>("Life1");
  Fuels1 = &a.Get<HudSprite>("Fuels1");
  ammo1 = &a.Get<HudSprite>("ammo1");
  Shield2 = &a.Get<HudSprite>("Shield2");
  Life2 = &a.Get<HudSprite>("Life2");
  Fuels2 = &a.Get<HudSprite>("Fuels2");
  ammo2 = &a.Get<HudSprite>("ammo2");
  GLGameMenu1 = &a.Get<GameMenu>("GLGameMenu1");
  GLMaterialLibrary1 = &a.Library("GLMaterialLibrary1");
  GLMatLib2 = &a.Library("GLMatLib2");
  GLMatForHud = &a.Library("GLMatForHud");
  if (!a.sounds || a.sounds->Name() != "GLSoundLibrary1") throw std::runtime_error("arena has no GLSoundLibrary1");
  GLSoundLibrary1 = a.sounds.get();
}

// The arena names its handlers as text. A name or timer that doesn't match what is wired here
// throws during construction, instead of leaving a callback silently unset.
void TForm1::BindHandlers() {
  for (const ProgressBinding& b : arena->progress_bindings) {
    if (b.handler == "Life1Progress")
      b.node->OnProgress = BindProgress<TForm1, &TForm1::Life1Progress>(this);
    else if (b.handler == "Time_zProgress")
      b.node->OnProgress = BindProgress<TForm1, &TForm1::Time_zProgress>(this);
    else
      throw std::runtime_error("the main window has no handler " + b.handler);
  }

  // One clock reading starts the cadencer and all timers, so they share the same starting moment.
  const double now = services.clock->Now();
  GLCadencer1 = std::make_unique<Cadencer>(*arena->scene, *services.messages, now);
  if (arena->cadencer.on_progress != "GLCadencer1Progress")
    throw std::runtime_error("the frame driver must call GLCadencer1Progress");
  GLCadencer1->on_progress = [this](double dt, double t) { GLCadencer1Progress(dt, t); };
  GLCadencer1->SetEnabled(arena->cadencer.enabled, now);

  if (arena->timers.size() != timers_.size()) throw std::runtime_error("the main window needs Timer1 to Timer4");
  for (size_t i = 0; i < timers_.size(); ++i) {
    const TimerSettings& t = arena->timers[i];
    // Timers are matched by position: entry 0 must be Timer1 with handler Timer1Timer, because the
    // callbacks below are assigned by index.
    if (t.name != "Timer" + std::to_string(i + 1) || t.on_timer != t.name + "Timer")
      throw std::runtime_error("timer " + t.name + " is not bound as expected");
    timers_[i] = std::make_unique<IntervalTimer>(t.name, t.interval_ms / 1000.0);
    timers_[i]->SetEnabled(false, now);
    timers_[i]->SetEnabled(t.enabled, now);
  }
  timers_[0]->on_timer = [this] { Timer1Timer(); };
  timers_[1]->on_timer = [this] { Timer2Timer(); };
  timers_[2]->on_timer = [this] { Timer3Timer(); };
  timers_[3]->on_timer = [this] { Timer4Timer(); };
}

// Returns null for an unknown name; the window keeps ownership of the timer.
IntervalTimer* TForm1::FindTimer(std::string_view name) {
  for (auto& t : timers_)
    if (t->Name() == name) return t.get();
  return nullptr;
}

void TForm1::FireDueTimers(double wall) {
  for (auto& t : timers_) t->FireIfDue(wall, *services.messages);
}

// Disabled timers are skipped, and with none enabled the result is infinity. With enabled timers
// due at 2.0 and 1.5 it returns 1.5.
double TForm1::NextTimerDue() const {
  double next = INFINITY;
  for (const auto& t : timers_)
    if (t->Enabled()) next = std::min(next, t->NextDue());
  return next;
}

void TForm1::FormCreate() {
  const bool full = build == Build::Full;
  {
    const int type = Random(6);
    SpyShips[1].Create_Player1(MakePoint(-2, 0, 44), type, 1);
    SpyShips[1].AI_Active = false;
  }
  {
    const int type = Random(6);
    SpyShips[2].Create_Player1(MakePoint(-4, 0, 44), type, 2);
    SpyShips[2].AI_Active = false;
  }
  if (full) {
    for (int n = 3; n <= 5; ++n) {
      // Separate statements fix the order of the random draws; as arguments of one call their
      // evaluation order would be unspecified, and the same seed could give another arena.
      const int x = Random(22);
      const int z = 44 + Random(22);
      const int type = Random(6);
      SpyShips[n].Create_Player1(MakePoint(float(x), 0, float(z)), type, n);
    }
  }
  BuildAsteroidField(*this);
}

void TForm1::FormClose() { GLGameMenu1->visible = true; }

void TForm1::Close() {
  FormClose();
  closed_ = true;
}

void TForm1::GLCadencer1Progress(double deltaTime, double newTime) {
  (void)newTime;
  // Names the step in progress for the error message below; an exception skips the remaining steps
  // of this frame only.
  const char* stage = "";
  try {
    Keyboard& keys = *services.keyboard;
    if (keys.IsKeyDown(vk::F5)) {
      // These Tags are the kill counts that Life1Progress prints, so F5 resets the score.
      GLHUDText1->Tag = 0;
      GLHUDText2->Tag = 0;
    }
    if (keys.IsKeyDown(vk::Escape)) {
      GLGameMenu1->visible = !GLGameMenu1->visible;
      // One press toggles the menu once.
      services.clock->Sleep(0.3);
    }
    Timer_SoundBoom.TimeAut_end(static_cast<float>(deltaTime), 0.1f);
    GLDummyCube1->Roll(static_cast<float>(deltaTime * 5));
    stage = "QBulletsNucl";
    QBulletsNucl.Nucleus_Bullets_Move(deltaTime, 0);
    stage = "QSpey_Spretes_";
    QSpey_Spretes_.Nucleus_Bullets_Move(deltaTime, 0);
    // Keep both pilots in view: the camera rises and draws back as they
    // move apart.
    if (SpyShips[1].Model_ && SpyShips[2].Model_) {
      // Slots without a model leave the camera where it was. At a distance of 12 the camera's y
      // becomes 10 and its x and z become 3.
      const float d = Distance3(SpyShips[1].Model_->AbsolutePosition(), SpyShips[2].Model_->AbsolutePosition());
      GLCamera1->SetPositionCoordinate(1, static_cast<float>(static_cast<double>(d) / 1.2));
      GLCamera1->SetPositionCoordinate(2, d / 4);
      GLCamera1->SetPositionCoordinate(0, d / 4);
    }
  } catch (const std::exception&) {
    services.messages->ShowHandlerError(std::string("error in procedure GLCadencer1Progress+") + stage);
  }
}

// One node's callback refreshes the gauges of both pilots.
void TForm1::Life1Progress(Node&, double, double) {
  RunGuarded(*services.messages, "Life1Progress(Hud)", [this] {
    struct Gauges {
      const T_Spy& ship;
      HudSprite *life, *shield, *ammo, *fuel;
      HudText* kills_text;
      float offset;
    };
    // The last value shifts the second pilot's gauges 500 to the right.
    const Gauges pilots[2] = {{SpyShips[1], Life1, Shield1, ammo1, Fuels1, GLHUDText1, 0},
                              {SpyShips[2], Life2, Shield2, ammo2, Fuels2, GLHUDText2, 500}};
    for (const Gauges& g : pilots) {
      // A ship without a model keeps its last gauges and kill text on screen.
      if (!g.ship.Model_) continue;
      g.life->width = g.ship.life * 10;
      // The position moves by half the width: life 8 gives width 80 at 40 for pilot 1 and at 540
      // for pilot 2.
      g.life->SetPositionCoordinate(0, g.ship.life * 10 / 2 + g.offset);
      g.shield->width = g.ship.Shield_Energy * 10;
      g.shield->SetPositionCoordinate(0, g.ship.Shield_Energy * 10 / 2 + g.offset);
      // Position and tile count follow whole ammo units, the width follows tenths: 3.75 gives
      // width 37, position 25 plus the offset, and 3 tiles.
      const float whole_ammo = std::floor(g.ship.Ammo_Energy);
      g.ammo->width = std::floor(g.ship.Ammo_Energy * 10);
      g.ammo->SetPositionCoordinate(0, whole_ammo * 10 / 2 + 10 + g.offset);
      g.ammo->x_tiles = whole_ammo;
      g.fuel->width = g.ship.Fuel / 4;
      g.fuel->SetPositionCoordinate(0, g.ship.Fuel / 4 / 2 + g.offset);
      SetText(g.kills_text->text, "Kills:%d", g.kills_text->Tag);
    }
  });
}

void TForm1::Time_zProgress(Node&, double deltaTime, double) {
  // Adding 0 turns a floor of -0 into 0.
  SetText(Time_z->text, "Time to Final: %.0f", std::floor(static_cast<double>(Time_z->TagFloat)) + 0.0);
  // Subtracted after the text is written, so the display shows the time before this step. Nothing
  // here stops the count at zero.
  Time_z->TagFloat = static_cast<float>(Time_z->TagFloat - deltaTime);
}

void TForm1::Asteroid1Progress(Node& Sender, double deltaTime, double newTime) {
  // The cast is unchecked, so this handler may be attached only to FreeFormProxy nodes.
  RunGuarded(*services.messages, "Asteroid1Progress",
             [&] { AsteroidProgress(*this, static_cast<FreeFormProxy&>(Sender), deltaTime, newTime); });
}

}  // namespace zv
