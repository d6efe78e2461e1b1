// One frame of the game, top to bottom. The frame driver calls UpdateObjects
// (skipped for a frame of no time), lets the sound output follow the scene,
// then calls FrameHandler:
//   1. pilot 2's gauges, the match clock, pilot 1's gauges;
//   2. the projectiles: finished sounds let go, fades run;
//   3. the asteroids from the last to the first, each with its spin and all
//      contact passes;
//   4. the ships from the highest slot down to ship 1, each with its own
//      update (bot, keys, flight, asteroid contact);
//   5. the frame handler: F5 and Escape, the contact sound's cooldown, the
//      light, both projectile pools moved, and the camera;
//   6. the scene objects written from the battle's records.
#include <exception>
#include <string>

#include "match/game.h"

namespace zv {

void Game::Trace(std::string_view step, int index) {
  if (trace_frame) trace_frame(step, index);
}

void Game::UpdateObjects(double delta_time) {
  battle.frame = frames_->Frames();
  Trace("gauges", 2);
  ShowGauges(1);
  Trace("clock", 0);
  TickMatchClock(delta_time);
  Trace("gauges", 1);
  ShowGauges(0);

  Trace("sprites", 0);
  battle.AgeSounds(false, delta_time);
  battle.shots.FadeSprites(delta_time);
  battle.sparks.FadeSprites(delta_time);

  AsteroidField& field = battle.asteroids;
  for (int i = field.count - 1; i >= 0; --i) {
    Trace("asteroid", i);
    field.Update(battle, field.rocks[static_cast<size_t>(i)], delta_time);
  }

  // A ship's update starts sounds at that ship only, so the ships' sounds
  // all age before the first update as each did before its own.
  battle.AgeSounds(true, delta_time);
  for (int n = Battle::kSlots; n >= 1; --n) {
    Ship& ship = battle.ship(n);
    if (!ship.has_model || !ship.updates_each_frame) continue;
    Trace("ship", n);
    ship.Update(battle, delta_time);
  }
  EndMatchWhenDue();
}

void Game::FrameHandler(double delta_time) {
  Trace("frame handler", 0);
  const char* stage = "";
  try {
    const Keyboard& keys = *services.keyboard;
    if (keys.IsDown(Key::F5)) battle.kills = {0, 0};
    if (keys.IsDown(Key::Escape)) {
      menu->visible = !menu->visible;
      // One press toggles the menu once.
      services.clock->Sleep(0.3);
    }
    battle.contact_sound_gate.OneShot(static_cast<float>(delta_time), 0.1f);
    light_spinner->Roll(static_cast<float>(delta_time * 5));
    stage = "QBulletsNucl";
    battle.shots.MoveAll(delta_time);
    stage = "QSpey_Spretes_";
    battle.sparks.MoveAll(delta_time);
    // Keep both pilots in view: the camera rises and draws back as they
    // move apart.
    const Ship& one = battle.ship(1);
    const Ship& two = battle.ship(2);
    if (one.has_model && two.has_model) {
      const float d = Distance3(one.Centre(battle), two.Centre(battle));
      CameraNode& camera = *battle.scene.camera;
      camera.SetPositionCoordinate(1, static_cast<float>(static_cast<double>(d) / 1.2));
      camera.SetPositionCoordinate(2, d / 4);
      camera.SetPositionCoordinate(0, d / 4);
    }
  } catch (const std::exception& e) {
    services.messages->ShowHandlerError(std::string("error in procedure GLCadencer1Progress+") + stage,
                                        e.what());
  }
  battle.Present();
}

}  // namespace zv
