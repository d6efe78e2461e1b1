/*
 * Runs two pools of projectiles, one for shots and one for sparks, and draws each projectile as a
 * sprite with a proxy mesh attached. A launch takes three calls that share the pool's current slot
 * index: the first picks a slot and builds or resets its nodes, the second sets pose and speed,
 * the third sets life and so puts it in flight. Nucleus_Bullets_Move then steps the live slots
 * until life runs out. From there the sprite's own progress handler plays the fade, outside the
 * pool's loop.
 */
#include "shots/Mod_X_Shot.h"

#include <algorithm>
#include <string>

#include "app/MainForm.h"

namespace zv {

T_Nucleus_Bullets QBulletsNucl("shot");
T_Nucleus_Bullets QSpey_Spretes_("spark");
// Entries start null, and Bullet_Create takes null as the sign that a master must still be built.
std::array<FreeFormNode*, 11> _3d_Bullet{};

namespace {

FreeFormNode* MakeMaster(Node& Link, std::string_view material) {
  auto* m = Link.AddNewChild<FreeFormNode>();
  m->SetScale(3, 3, 3);
  m->material.Assign(*Form1->GLMatLib2, material);
  return m;
}

}  // namespace

// Runs on every launch, not just the first: nodes are made only where the pointer is still null,
// so a recycled slot keeps its nodes and its sprite name.
void T_X_Bullet::Bullet_Create(Node& Link, std::string_view TextureFileName, std::string_view NamePlayer_Bullet_,
                               float Scale_, std::string_view sprite_name) {
  NamePlayer_Bullet.assign(NamePlayer_Bullet_);
  if (!SpriteQ) {
    SpriteQ = Link.AddNewChild<SpriteNode>(std::string(sprite_name));
    SpriteQ->emitters.reserve(4);  // impact sounds overlap at most a few times
  }
  if (!DummyQ) DummyQ = Link.AddNewChild<DummyCube>();
  if (!Model3D_q) Model3D_q = Link.AddNewChild<FreeFormNode>();
  time_Delay.Delta_Time_Save = 0;
  SpriteQ->MoveTo(*Form1->DCMain);
  // An earlier fade has shrunk the sprite and lowered its alpha, so a recycled slot needs its size
  // and opacity written again.
  SpriteQ->width = Scale_;
  SpriteQ->height = Scale_;
  SpriteQ->SetScale(1, 1, 1);
  SpriteQ->alpha = 1;
  SpriteQ->depth_write = false;
  SpriteQ->visible = true;
  if (!_3d_Bullet[1]) _3d_Bullet[1] = MakeMaster(Link, "2q.jpg");
  if (!_3d_Bullet[2]) _3d_Bullet[2] = MakeMaster(Link, "3q.jpg");
  // As a child of the sprite, the proxy needs no pose of its own during flight; Bullet_Move
  // changes only its scale and offset.
  if (!proxy_Bullet_3d_) proxy_Bullet_3d_ = SpriteQ->AddNewChild<FreeFormProxy>();
  if (TextureFileName == "3q.jpg") proxy_Bullet_3d_->master = _3d_Bullet[1];
  if (TextureFileName == "2q.jpg") proxy_Bullet_3d_->master = _3d_Bullet[2];
  proxy_Bullet_3d_->SetDirection(MakeVector(0, -1, 0));
  proxy_Bullet_3d_->SetScaleCoordinate(1, 1);
  proxy_Bullet_3d_->SetPositionCoordinate(2, 0);
  proxy_Bullet_3d_->visible = true;
  SpriteQ->material.Assign(*Form1->GLMatLib2, TextureFileName);
}

void T_X_Bullet::Bullet_Set_Parameters_1(TVector4f Pos_, TVector4f Dir_, float a_) {
  if (SpriteQ) {
    SpriteQ->SetPosition(Pos_);
    SpriteQ->SetDirection(Dir_);
    a = a_;
  }
  if (DummyQ) {
    DummyQ->SetPosition(Pos_);
    DummyQ->SetDirection(Dir_);
  }
  if (Model3D_q) {
    Model3D_q->SetPosition(Pos_);
    Model3D_q->SetDirection(Dir_);
  }
}

// A positive Life_ is what puts the slot in flight, so this comes last in a launch. Types other
// than 1 leave the visibility of sprite, model and proxy as it was.
void T_X_Bullet::Bullet_Set_Parameters_2(float Life_, float Damage_mass_, int32_t TYPE_Bullet_) {
  if (!SpriteQ || !proxy_Bullet_3d_) return;
  Life = Life_;
  Damage_mass = Damage_mass_;
  TYPE_Bullet = TYPE_Bullet_;
  DummyQ->visible = true;
  if (TYPE_Bullet == 1) {
    SpriteQ->visible = true;
    Model3D_q->visible = false;
    proxy_Bullet_3d_->visible = true;
  }
}

void T_X_Bullet::Bullet_Move(float time_) {
  // Written as !(Life > 0) so that a NaN life also counts as not flying.
  if (!SpriteQ || !(Life > 0)) return;
  const float t = time_;
  proxy_Bullet_3d_->SetScaleCoordinate(1, static_cast<float>(a / 1000));
  proxy_Bullet_3d_->SetScaleCoordinate(0, 0.4f);
  proxy_Bullet_3d_->SetScaleCoordinate(2, 0.4f);
  proxy_Bullet_3d_->SetPositionCoordinate(2, static_cast<float>(a / 10));
  // The step uses the speed from before this frame's loss. Speed then drops by 1 per second: a
  // shot launched at 11 with 3 s of life ends near 8, after about 28.5 units.
  const float step = static_cast<float>(a * t);
  SpriteQ->Move(step);
  Model3D_q->Move(step);
  TVector4f model_dir = Model3D_q->Direction();
  model_dir.y = model_dir.y - 0.1f * t;
  Model3D_q->SetDirection(model_dir);
  TVector4f marker_dir = DummyQ->Direction();
  marker_dir.y = marker_dir.y - 0.1f * t;
  DummyQ->SetDirection(marker_dir);
  if (time_Delay.TimeAut_Save_DeltaTime(t, 0) == 0) DummyQ->Move(step);
  a = a - t;
  Life = Life - t;
  if (!(Life > 0)) Bullet_Destroyd();
}

// Zero life takes the slot out of the pool's loop, and zero damage marks it as unable to hit. The
// slot must have been created, as the nodes are used unchecked.
void T_X_Bullet::Bullet_Destroyd() {
  SpriteQ->OnProgress = BindProgress<T_X_Bullet, &T_X_Bullet::Destr_Progress>(this);
  DummyQ->visible = false;
  Model3D_q->visible = false;
  Damage_mass = 0;
  Life = 0;
}

void T_X_Bullet::Destr_Progress(Node& Sender, double deltaTime, double) {
  auto& sprite = static_cast<SpriteNode&>(Sender);
  const double d = deltaTime;
  // A fade starts by jumping to three times the size, then shrinks and
  // fades out over 0.5 s of frame time.
  if (sprite.TagFloat == 0) {
    // TagFloat is the fade time left, and 0 means not started. A sprite of width 1 jumps to 3 and,
    // losing 10 per second, is down to 0 after 0.3 s, before its alpha gets there.
    sprite.TagFloat = 0.5f;
    sprite.visible = true;
    sprite.width = sprite.width * 3;
    sprite.height = sprite.height * 3;
  }
  if (sprite.TagFloat >= 0) sprite.TagFloat = static_cast<float>(sprite.TagFloat - d);
  sprite.alpha = sprite.TagFloat * 2;
  sprite.width = static_cast<float>(sprite.width - 10 * d);
  sprite.height = static_cast<float>(sprite.height - 10 * d);
  sprite.width = std::max(sprite.width, 0.0f);
  sprite.height = std::max(sprite.height, 0.0f);
  if (sprite.TagFloat < 0) {
    sprite.TagFloat = 0;
    sprite.OnProgress = {};
  }
}

void T_Nucleus_Bullets::Bullet_Fire1(Node& Link, std::string_view TextureFileName,
                                     std::string_view NamePlayer_Bullet_, float Scale) {
  // The index moves on before use, so the first launch takes slot 1, and slot 0 comes after 99.
  // The next two calls find the slot through this index.
  nQBullets = nQBullets + 1;
  if (nQBullets > 99) nQBullets = 0;
  T_X_Bullet& slot = QBullets_[static_cast<size_t>(nQBullets)];
  if (!slot.SpriteQ) {
    slot.Bullet_Create(Link, TextureFileName, NamePlayer_Bullet_, Scale,
                       std::string(sprite_prefix) + std::to_string(nQBullets));
    return;
  }
  slot.Bullet_Create(Link, TextureFileName, NamePlayer_Bullet_, Scale, {});
}

void T_Nucleus_Bullets::Bullet_Set1(TVector4f Pos_, TVector4f Dir_, float a_) {
  QBullets_[static_cast<size_t>(nQBullets)].Bullet_Set_Parameters_1(Pos_, Dir_, a_);
}

void T_Nucleus_Bullets::Bullet_Set2(float Life_, float Damage_mass_, int32_t TYPE_Bullet_) {
  QBullets_[static_cast<size_t>(nQBullets)].Bullet_Set_Parameters_2(Life_, Damage_mass_, TYPE_Bullet_);
}

void T_Nucleus_Bullets::Nucleus_Bullets_Move(double DeltaTime_, double) {
  for (T_X_Bullet& b : QBullets_)
    if (b.SpriteQ && b.Life > 0) b.Bullet_Move(static_cast<float>(DeltaTime_));
}

}  // namespace zv
