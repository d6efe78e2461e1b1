#include "sim/state_dump.h"

#include <cstdio>

#include "app/MainForm.h"
#include "asteroids/asteroid_field.h"
#include "core/random.h"
#include "ships/Mod_Spy.h"
#include "shots/Mod_X_Shot.h"
#include "sim/json_writer.h"

namespace zv::sim {
namespace {

void WriteShip(JsonWriter& j, int slot, const T_Spy& s) {
  j.Open('{');
  j.Key("slot").Int(slot);
  j.Key("visible").Bool(s.Model_->visible);
  j.Key("destroyed").Bool(s.Model_->Tag == 1);
  j.Key("AI_Active").Bool(s.AI_Active);
  j.Key("pos").Vec(s.Model_->AbsolutePosition());
  j.Key("nose").Vec(s.Model_->AbsoluteLeft());
  j.Key("V").Vec(s.V);
  j.Key("a_roll").Single(s.a_roll);
  j.Key("a_move").Single(s.a_move);
  j.Key("life").Single(s.life);
  j.Key("life_max").Single(s.life_max);
  j.Key("Shield_Energy").Single(s.Shield_Energy);
  j.Key("Shield_Energy_max").Single(s.Shield_Energy_max);
  j.Key("Ammo_Energy").Single(s.Ammo_Energy);
  j.Key("Ammo_Energy_max").Single(s.Ammo_Energy_max);
  j.Key("Fuel").Single(s.Fuel);
  j.Key("Fuel_max").Single(s.Fuel_max);
  j.Key("massa").Single(s.massa);
  j.Key("Dvigok").Single(s.Dvigok);
  j.Key("duit_command").Str(s.duit_command);
  j.Key("nBot_target").Int(s.nBot_target);
  j.Key("Num_player_is").Int(s.Num_player_is);
  j.Key("ROLL").Single(s.ROLL);
  j.Key("V_last").Single(s.V_last);
  j.Key("emitters").Int(static_cast<long long>(s.Model_->emitters.size()));
  j.Close('}');
}

void WritePool(JsonWriter& j, const T_Nucleus_Bullets& pool) {
  j.Open('[');
  for (int i = 0; i < 100; ++i) {
    const T_X_Bullet& b = pool.QBullets_[static_cast<size_t>(i)];
    if (!b.SpriteQ) continue;
    j.Open('{');
    j.Key("slot").Int(i);
    j.Key("life").Single(b.Life);
    j.Key("damage").Double(b.Damage_mass);
    j.Key("a").Double(b.a);
    j.Key("pos").Vec(b.SpriteQ->AbsolutePosition());
    j.Key("dir").Vec(b.SpriteQ->Direction());
    j.Key("owner").Str(b.NamePlayer_Bullet);
    j.Key("visible").Bool(b.SpriteQ->visible);
    j.Key("alpha").Single(b.SpriteQ->alpha);
    j.Key("width").Single(b.SpriteQ->width);
    j.Key("height").Single(b.SpriteQ->height);
    j.Key("fading").Bool(static_cast<bool>(b.SpriteQ->OnProgress));
    j.Key("tag").Single(b.SpriteQ->TagFloat);
    j.Key("emitters").Int(static_cast<long long>(b.SpriteQ->emitters.size()));
    j.Close('}');
  }
  j.Close(']');
}

// Sound emitters attached anywhere in the scene.
long long CountEmitters(const Node& n) {
  long long total = static_cast<long long>(n.emitters.size());
  for (int i = 0; i < n.Count(); ++i) total += CountEmitters(*n.Child(i));
  return total;
}

// Resident memory of the runner, in KiB (0 where it cannot be read).
long long ResidentKiB() {
  long long pages_total = 0, pages_resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(f);
  }
  return pages_resident * 4;
}

void WriteGauge(JsonWriter& j, const char* name, const HudSprite& g, bool tiles) {
  j.Key(name).Open('{');
  j.Key("width").Single(g.width);
  j.Key("x").Single(g.Position().x);
  if (tiles) j.Key("xtiles").Int(static_cast<long long>(g.x_tiles));
  j.Close('}');
}

}  // namespace

std::string DumpState(const DumpSources& src, bool with_asteroids) {
  const TForm1& f = src.form;
  JsonWriter j;
  j.Open('{');
  j.Key("frames").Int(f.GLCadencer1->Frames());
  j.Key("newTime").Double(f.GLCadencer1->NewTime());
  j.Key("wall").Double(src.clock.wall);
  j.Key("cadencer").Bool(f.GLCadencer1->Enabled());
  j.Key("seed").Int(RandSeed());
  j.Key("caption").Str(f.Caption);
  j.Key("closed").Bool(src.closed);
  j.Key("menu").Open('{');
  j.Key("visible").Bool(f.GLGameMenu1->visible);
  j.Key("selected").Int(f.GLGameMenu1->selected);
  j.Key("x").Single(f.GLGameMenu1->Position().x);
  j.Key("y").Single(f.GLGameMenu1->Position().y);
  j.Close('}');
  j.Key("kills").Open('[').Int(f.GLHUDText1->Tag).Int(f.GLHUDText2->Tag).Close(']');
  j.Key("texts").Open('{');
  j.Key("GLHUDText1").Str(f.GLHUDText1->text);
  j.Key("GLHUDText2").Str(f.GLHUDText2->text);
  j.Key("Time_z").Str(f.Time_z->text);
  j.Key("WinText").Str(f.WinText->text);
  j.Key("WinTextVisible").Bool(f.WinText->visible);
  j.Key("Panel1").Str(f.Panel1_Caption);
  j.Close('}');
  j.Key("clock").Single(f.Time_z->TagFloat);
  j.Key("timers").Open('{');
  for (int i = 1; i <= 4; ++i) {
    const IntervalTimer& t = f.TimerByIndex(i);
    j.Key(t.Name()).Bool(t.Enabled());
  }
  j.Close('}');
  j.Key("camera").Open('{');
  j.Key("cam").Vec(f.cam->Position());
  j.Key("offset").Vec(f.GLCamera1->Position());
  j.Key("light_up").Vec(f.GLDummyCube1->Up());
  j.Close('}');
  j.Key("soundGate").Double(f.Timer_SoundBoom.Time_);

  j.Key("ships").Open('[');
  for (int n = 1; n <= 32; ++n)
    if (SpyShips[static_cast<size_t>(n)].Model_) WriteShip(j, n, SpyShips[static_cast<size_t>(n)]);
  j.Close(']');
  j.Key("shots");
  WritePool(j, QBulletsNucl);
  j.Key("sparks");
  WritePool(j, QSpey_Spretes_);
  j.Key("next").Open('{').Key("shots").Int(QBulletsNucl.nQBullets).Key("sparks").Int(QSpey_Spretes_.nQBullets);
  j.Close('}');

  j.Key("hud").Open('{');
  WriteGauge(j, "Life1", *f.Life1, false);
  WriteGauge(j, "Shield1", *f.Shield1, false);
  WriteGauge(j, "ammo1", *f.ammo1, true);
  WriteGauge(j, "Fuels1", *f.Fuels1, false);
  WriteGauge(j, "Life2", *f.Life2, false);
  WriteGauge(j, "Shield2", *f.Shield2, false);
  WriteGauge(j, "ammo2", *f.ammo2, true);
  WriteGauge(j, "Fuels2", *f.Fuels2, false);
  j.Close('}');

  j.Key("sounds").Open('[');
  for (const SoundEvent& e : src.sounds.events) {
    j.Open('{').Key("sample").Str(e.sample).Key("on").Str(e.on).Key("min").Single(e.min).Key("max").Single(e.max);
    j.Close('}');
  }
  j.Close(']');
  src.sounds.events.clear();
  j.Key("errors").Open('[');
  for (const std::string& e : src.messages.errors) j.Str(e);
  j.Close(']');
  src.messages.errors.clear();
  j.Key("urls").Int(f.urls_opened);
  j.Key("emitters").Int(CountEmitters(*f.arena->scene));
  if (src.report_memory) j.Key("rss_kb").Int(ResidentKiB());

  if (with_asteroids) {
    j.Key("asteroids").Open('[');
    for (size_t i = 0; i < Asteroids.size(); ++i) {
      const FreeFormProxy* a = Asteroids[i];
      if (!a) continue;
      j.Open('{');
      j.Key("i").Int(static_cast<long long>(i));
      j.Key("pos").Vec(a->AbsolutePosition());
      j.Key("scale").Single(a->Scale().x);
      j.Key("Tag").Int(a->Tag);
      j.Key("master").Int(a->master == Asteroid2 ? 2 : 1);
      j.Key("dir").Vec(a->Direction());
      j.Key("up").Vec(a->Up());
      j.Close('}');
    }
    j.Close(']');
  }
  j.Close('}');
  return j.Text();
}

}  // namespace zv::sim
