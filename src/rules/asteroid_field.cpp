#include "rules/asteroid_field.h"

#include "rules/contacts.h"
#include "rules/battle.h"
#include "core/extended.h"
#include "core/guard.h"

namespace zv {
namespace {

void LoadMaster(Battle& battle, FreeFormNode*& master, const char* name, const char* path) {
  if (!master) master = battle.scene.storage->AddNewChild<FreeFormNode>(name);
  const AutoCentering centre_all{true, true, true, true};
  master->auto_centering = centre_all;
  master->material.Assign(*battle.scene.effect_materials, "астероид2");
  master->LoadFromFile(*battle.services.meshes, path);
  master->auto_centering = centre_all;
  const Vector4 s = master->Scale();
  master->SetScale(s.x * 0.2f, s.y * 0.2f, s.z * 0.2f);
}

}  // namespace

void AsteroidField::LoadMasters(Battle& battle) {
  LoadMaster(battle, far_mesh, "Asteroid1", "3dModels/Asteroid1.3ds");
  LoadMaster(battle, near_mesh, "Asteroid2", "3dModels/Asteroid2.3ds");
  far_mesh->visible = false;
}

void AsteroidField::Build(Battle& battle) {
  LoadMasters(battle);
  Random& random = battle.random;
  rocks.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    FreeFormProxy* proxy = battle.scene.world->AddNewChild<FreeFormProxy>();
    proxy->master = far_mesh;
    // Differences of two uniform draws: denser near the centre.
    const int ax = random.Next(50);
    const int bx = random.Next(50);
    proxy->SetPositionCoordinate(0, static_cast<float>(ax - bx));
    const int az = random.Next(50);
    const int bz = random.Next(50);
    proxy->SetPositionCoordinate(2, static_cast<float>(az - bz));
    const float scale = static_cast<float>(random.Next(10) / 20.0 + 0.3);
    proxy->SetScaleCoordinate(0, scale);
    proxy->SetScaleCoordinate(1, scale);
    proxy->SetScaleCoordinate(2, scale);
    rocks.push_back({proxy, static_cast<Spin>(random.Next(6))});
  }
}

void AsteroidField::Update(Battle& battle, Asteroid& rock, double delta_time) {
  RunGuarded(*battle.services.messages, "Asteroid1Progress", [&] {
    FreeFormProxy& proxy = *rock.proxy;
    proxy.master = battle.scene.camera->DistanceTo(proxy) > 15 ? far_mesh : near_mesh;

    // The angle is worked out with a 64-bit significand and passed as a float.
    const auto angle = [&](int rate) {
      return (Extended::FromDouble(rate) * Extended::FromDouble(delta_time)).ToFloat();
    };
    switch (rock.spin) {
      case Spin::RollSlow: proxy.Roll(angle(3)); break;
      case Spin::PitchSlow: proxy.Pitch(angle(6)); break;
      case Spin::TurnSlow: proxy.Turn(angle(8)); break;
      case Spin::RollBack: proxy.Roll(angle(-12)); break;
      case Spin::TurnBack: proxy.Turn(angle(-15)); break;
      case Spin::RollFast: proxy.Roll(angle(-22)); break;
    }
    RunContactPasses(battle, proxy, delta_time);
  });
}

}  // namespace zv
