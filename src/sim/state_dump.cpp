/*
 * Turns the state of a running game into one line of JSON. DumpState writes the top-level object
 * in a fixed order and hands ships, projectile pools and gauges to helpers that append to the same
 * writer. Reading the state is not free of effects: the recorded sounds and errors are emptied
 * once written, so each of them shows up in one dump only.
 */
#include "sim/state_dump.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "match/game.h"
#include "sim/json_writer.h"

namespace zv::sim {
namespace {

// The runner's names for the ships' last commands.
const char* CommandName(ShipCommand c) {
  switch (c) {
    // An empty string for NotUpdated stays distinct from "none", which stands for the None
    // command.
    case ShipCommand::NotUpdated: return "";
    case ShipCommand::None: return "none";
    case ShipCommand::ThrustForward: return "Foward_Go";
    case ShipCommand::ThrustBackward: return "Back_Go";
    case ShipCommand::TurnRight: return "Right_roll";
    case ShipCommand::TurnLeft: return "Left_roll";
    case ShipCommand::Fire: return "Weapon1_Fire";
    case ShipCommand::Explode: return "Destroy_Player1";
  }
  return "";
}

// Writes one ship as an array element. The key strings are the output format and often differ from
// the field names, as with "destroyed" for wrecked, so renaming a field must not change its key.
// Position and nose direction are worked out through the battle, not read from the ship alone.
void WriteShip(JsonWriter& j, int slot, const Ship& s, const Battle& b) {
  j.Open('{');
  j.Key("slot").Int(slot);
  j.Key("visible").Bool(s.visible);
  j.Key("destroyed").Bool(s.wrecked);
  j.Key("AI_Active").Bool(s.bot_active);
  j.Key("pos").Vec(s.Centre(b));
  j.Key("nose").Vec(s.NoseDirection(b));
  j.Key("V").Vec(s.velocity);
  j.Key("a_roll").Single(s.turn_rate);
  j.Key("a_move").Single(s.thrust_step);
  j.Key("life").Single(s.life);
  j.Key("life_max").Single(s.life_max);
  j.Key("Shield_Energy").Single(s.shield);
  j.Key("Shield_Energy_max").Single(s.shield_max);
  j.Key("Ammo_Energy").Single(s.ammo);
  j.Key("Ammo_Energy_max").Single(s.ammo_max);
  j.Key("Fuel").Single(s.fuel);
  j.Key("Fuel_max").Single(s.fuel_max);
  j.Key("massa").Single(s.mass);
  j.Key("Dvigok").Single(s.thrust);
  j.Key("duit_command").Str(CommandName(s.last_command));
  j.Key("nBot_target").Int(s.bot_target);
  j.Key("Num_player_is").Int(s.number);
  j.Key("ROLL").Single(s.turn_power);
  j.Key("V_last").Single(s.impact_speed);
  j.Key("emitters").Int(b.SoundsAt(slot));
  j.Close('}');
}

void WritePool(JsonWriter& j, const ShotPool& pool, const Battle& battle) {
  j.Open('[');
  for (size_t i = 0; i < ShotPool::kSize; ++i) {
    const Shot& b = pool.slots[i];
    // Free slots are left out, so array positions do not match slot numbers: with slots 1 and 5 in
    // use the array has two elements, and "slot" tells them apart.
    if (!b.in_use) continue;
    j.Open('{');
    j.Key("slot").Int(i);
    j.Key("life").Single(b.life);
    j.Key("damage").Double(b.damage);
    j.Key("a").Double(b.speed);
    j.Key("pos").Vec(battle.SpritePoint(b.position));
    j.Key("dir").Vec(b.direction);
    // Owner 0 means no ship and prints as an empty string; owner 3 prints as "Spy3".
    j.Key("owner").Str(b.owner == 0 ? std::string() : "Spy" + std::to_string(b.owner));
    j.Key("visible").Bool(true);
    j.Key("alpha").Single(b.alpha);
    j.Key("width").Single(b.width);
    j.Key("height").Single(b.height);
    j.Key("fading").Bool(b.fading);
    j.Key("tag").Single(b.fade_left);
    // The pool's address tells shots from sparks. Only shots have sound places, counted from
    // kShotSounds, so shot slot 7 asks for kShotSounds + 7; sparks report 0.
    j.Key("emitters").Int(&pool == &battle.shots ? battle.SoundsAt(kShotSounds + static_cast<int32_t>(i)) : 0);
    j.Close('}');
  }
  j.Close(']');
}

// Resident memory of the runner, in KiB (0 where it cannot be read).
int64_t ResidentKiB() {
  int64_t pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The first two numbers of statm are total and resident size in pages. With a page taken as 4
    // KiB, 2500 resident pages give 10000.
    if (std::fscanf(f, "%" SCNd64 " %" SCNd64, &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return pages_resident * 4;
}

// Writes a gauge as a keyed object, so it must be called inside an open object. The tile count is
// written only on request, which DumpState does for the two ammunition gauges.
void WriteGauge(JsonWriter& j, const char* name, const HudSprite& g, bool tiles) {
  j.Key(name).Open('{');
  j.Key("width").Single(g.width);
  j.Key("x").Single(g.Position().x);
  if (tiles) {
    // A whole number of tiles, printed as an integer while one holds it
    // exactly; a larger (or infinite) count stays a float instead of being
    // converted out of range.
    constexpr float kExactIntegers = 9007199254740992.0f;  // 2^53
    j.Key("xtiles");
    // A NaN count fails this comparison too and goes to Single, which prints null, so the integer
    // cast never sees it.
    if (std::abs(g.x_tiles) < kExactIntegers)
      j.Int(static_cast<int64_t>(g.x_tiles));
    else
      j.Single(g.x_tiles);
  }
  j.Close('}');
}

}  // namespace

// Builds the whole dump and returns it without a line break; the asteroid list is added only when
// asked for. The sources are reached through a const struct, yet the sound and message recorders
// behind it are changed.
std::string DumpState(const DumpSources& src, bool with_asteroids) {
  const Game& g = src.game;
  const Battle& b = g.battle;
  JsonWriter j;
  j.Open('{');
  j.Key("frames").Int(g.Frames().Frames());
  j.Key("newTime").Double(g.Frames().NewTime());
  j.Key("wall").Double(src.clock.wall);
  j.Key("cadencer").Bool(g.Frames().Enabled());
  j.Key("seed").Int(b.random.seed);
  j.Key("caption").Str(g.caption);
  j.Key("closed").Bool(src.closed);
  j.Key("menu").Open('{');
  j.Key("visible").Bool(g.menu->visible);
  j.Key("selected").Int(g.menu->selected);
  j.Key("x").Single(g.menu->Position().x);
  j.Key("y").Single(g.menu->Position().y);
  j.Close('}');
  j.Key("kills").Open('[').Int(b.kills[0]).Int(b.kills[1]).Close(']');
  j.Key("texts").Open('{');
  j.Key("GLHUDText1").Str(g.hud.pilots[0].kills->text);
  j.Key("GLHUDText2").Str(g.hud.pilots[1].kills->text);
  j.Key("Time_z").Str(g.hud.clock->text);
  j.Key("WinText").Str(g.hud.winner->text);
  j.Key("WinTextVisible").Bool(g.hud.winner->visible);
  j.Key("Panel1").Str(b.collision_caption);
  j.Close('}');
  j.Key("clock").Single(g.match_clock);
  j.Key("timers").Open('{');
  // Each timer is keyed by its own name, so renaming a timer changes the dump.
  for (const TimerId id : {TimerId::MenuPoll, TimerId::Respawn, TimerId::MatchEnd, TimerId::WinnerShown}) {
    const IntervalTimer& t = g.Timer(id);
    j.Key(t.Name()).Bool(t.Enabled());
  }
  j.Close('}');
  j.Key("camera").Open('{');
  j.Key("cam").Vec(b.scene.camera_target->Position());
  j.Key("offset").Vec(b.scene.camera->Position());
  j.Key("light_up").Vec(g.light_spinner->Up());
  j.Close('}');
  j.Key("soundGate").Double(b.contact_sound_gate.left);

  j.Key("ships").Open('[');
  // Ships are numbered from 1 up to and including kShipSlots. One without a model is skipped, so
  // readers should go by "slot" and not by array position.
  for (int n = 1; n <= kShipSlots; ++n)
    if (b.ship(n).has_model) WriteShip(j, n, b.ship(n), b);
  j.Close(']');
  j.Key("shots");
  WritePool(j, b.shots, b);
  j.Key("sparks");
  WritePool(j, b.sparks, b);
  // Despite the key "next", the values are the pools' last fields, written without adding one.
  j.Key("next").Open('{').Key("shots").Int(b.shots.last).Key("sparks").Int(b.sparks.last);
  j.Close('}');

  j.Key("hud").Open('{');
  const PilotGauges &one = g.hud.pilots[0], &two = g.hud.pilots[1];
  WriteGauge(j, "Life1", *one.life, false);
  WriteGauge(j, "Shield1", *one.shield, false);
  WriteGauge(j, "ammo1", *one.ammo, true);
  WriteGauge(j, "Fuels1", *one.fuel, false);
  WriteGauge(j, "Life2", *two.life, false);
  WriteGauge(j, "Shield2", *two.shield, false);
  WriteGauge(j, "ammo2", *two.ammo, true);
  WriteGauge(j, "Fuels2", *two.fuel, false);
  j.Close('}');

  j.Key("sounds").Open('[');
  for (const SoundEvent& e : src.sounds.events) {
    j.Open('{').Key("sample").Str(e.sample).Key("on").Str(e.on).Key("min").Single(e.min).Key("max").Single(e.max);
    j.Close('}');
  }
  j.Close(']');
  if (src.sounds.left_out > 0) j.Key("soundsLeftOut").Int(src.sounds.left_out);
  // Emptied only after the loop above has written them, so the next dump starts with the sounds
  // that follow this one. The count of left-out sounds restarts with them.
  src.sounds.events.clear();
  src.sounds.left_out = 0;
  j.Key("errors").Open('[');
  for (const std::string& e : src.messages.errors) j.Str(e);
  j.Close(']');
  // Like its counterpart for sounds, this key is present only when the count is above zero.
  if (src.messages.left_out > 0) j.Key("errorsLeftOut").Int(src.messages.left_out);
  src.messages.errors.clear();
  src.messages.left_out = 0;
  j.Key("urls").Int(g.urls_opened);
  // This is the battle's total, whereas the "emitters" inside a ship or shot covers that one
  // alone.
  j.Key("emitters").Int(static_cast<int64_t>(b.sounds.size()));
  // Resident memory can differ between two runs of the same script, so it stays out unless
  // requested and ordinary dumps remain comparable.
  if (src.report_memory) j.Key("rss_kb").Int(ResidentKiB());

  if (with_asteroids) {
    j.Key("asteroids").Open('[');
    const AsteroidField& field = b.asteroids;
    // The loop stops at the field's count, not at the size of rocks, so entries beyond the count
    // are not written.
    for (int32_t i = 0; i < field.count; ++i) {
      const Asteroid& a = field.rocks[static_cast<size_t>(i)];
      j.Open('{');
      j.Key("i").Int(i);
      j.Key("pos").Vec(b.WorldPoint(a.pose.position));
      // Only the x scale is written, so a rock scaled differently along y or z would not show it
      // here.
      j.Key("scale").Single(a.pose.scale.x);
      j.Key("Tag").Int(static_cast<int>(a.spin));
      j.Key("master").Int(a.near ? 2 : 1);
      j.Key("dir").Vec(a.pose.direction);
      j.Key("up").Vec(a.pose.up);
      j.Close('}');
    }
    j.Close(']');
  }
  j.Close('}');
  return j.Text();
}

}  // namespace zv::sim
