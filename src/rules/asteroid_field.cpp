/*
 * Sets up the asteroid records from the battle's random generator, moves them each frame and
 * mirrors them into the scene. The records hold the state; proxies are derived from them and can
 * be made again at any time. `Update` picks the mesh by camera distance and `Present` later hands
 * that choice to the proxy, so the masters must be loaded before presenting.
 */
#include "rules/asteroid_field.h"

#include "rules/contacts.h"
#include "rules/battle.h"
#include "core/extended.h"
#include "core/guard.h"

namespace zv {
namespace {

void LoadMaster(Battle& battle, FreeFormNode*& master, const char* name, const char* path) {
  // `master` is a reference to the field's own pointer, so a second load reuses the node instead
  // of adding another.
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
  for (Asteroid& rock : rocks) {
    rock = Asteroid{};
    // Differences of two uniform draws: denser near the centre.
    const int ax = random.Next(50);
    // Each draw has its own statement because C++ leaves the order of two calls within one
    // subtraction open, and the same seed must give the same field. Draws of 10 and 30 put the
    // rock at x = -20.
    const int bx = random.Next(50);
    rock.pose.position.x = static_cast<float>(ax - bx);
    const int az = random.Next(50);
    const int bz = random.Next(50);
    rock.pose.position.z = static_cast<float>(az - bz);
    // Dividing by 20.0 keeps the fraction: a draw of 4 gives 0.2 + 0.3 = 0.5.
    const float scale = static_cast<float>(random.Next(10) / 20.0 + 0.3);
    rock.pose.scale = MakeVector(scale, scale, scale);
    // The 6 must match the number of `Spin` values.
    rock.spin = static_cast<Spin>(random.Next(6));
  }
  count = kCount;
}

void AsteroidField::Update(Battle& battle, Asteroid& rock, double delta_time) {
  RunGuarded(*battle.services.messages, "Asteroid1Progress", [&] {
    const float camera_distance = Distance3(battle.scene.camera->AbsolutePosition(), battle.WorldPoint(rock.pose.position));
    // A rock at exactly 15 units counts as near.
    rock.near = camera_distance > 15 ? 0 : 1;

    // The angle is worked out with a 64-bit significand and passed as a float.
    const auto angle = [&](int rate) {
      return (Extended::FromDouble(rate) * Extended::FromDouble(delta_time)).ToFloat();
    };
    Pose& pose = rock.pose;
    switch (rock.spin) {
      case Spin::RollSlow: pose.Roll(angle(3)); break;
      case Spin::PitchSlow: pose.Pitch(angle(6)); break;
      case Spin::TurnSlow: pose.Turn(angle(8)); break;
      case Spin::RollBack: pose.Roll(angle(-12)); break;
      case Spin::TurnBack: pose.Turn(angle(-15)); break;
      case Spin::RollFast: pose.Roll(angle(-22)); break;
    }
    RunContactPasses(battle, rock, delta_time);
  });
}

void AsteroidField::Present(Battle& battle) {
  for (size_t i = 0; i < rocks.size(); ++i) {
    FreeFormProxy*& proxy = proxies_[i];
    // The loop covers all slots, not just `count`, so that a restore to a smaller field removes
    // the surplus: going from 112 to 100 destroys proxies 100 to 111. Clearing the pointer lets a
    // later, larger field make them anew.
    if (i >= static_cast<size_t>(count)) {
      if (proxy) battle.scene.world->DestroyChild(*proxy);
      proxy = nullptr;
      continue;
    }
    if (!proxy) proxy = battle.scene.world->AddNewChild<FreeFormProxy>();
    proxy->SetPose(rocks[i].pose);
    proxy->master = rocks[i].near ? near_mesh : far_mesh;
  }
}

}  // namespace zv
