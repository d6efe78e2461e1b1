/*
 * Builds a field of rocks that borrow their meshes from two master nodes, then drives each rock
 * frame by frame. BuildAsteroidField has to run first, since AsteroidProgress hands out the global
 * master pointers it sets. The Tag drawn while building later picks a rock's spin, and the scale
 * drawn there sets its reach in the shot test.
 */
#include "asteroids/asteroid_field.h"

#include "app/MainForm.h"
#include "asteroids/collisions.h"
#include "core/random.h"

namespace zv {

FreeFormNode* Asteroid1 = nullptr;
FreeFormNode* Asteroid2 = nullptr;
std::array<FreeFormProxy*, 1000> Asteroids{};

namespace {

// Only a null master gets a new node; the reference parameter writes it back to the global.
void LoadMaster(TForm1& form, FreeFormNode*& master, const char* name, const char* path) {
  if (!master) master = form.Storage->AddNewChild<FreeFormNode>(name);
  const AutoCentering centre_all{true, true, true, true};
  master->auto_centering = centre_all;
  master->material.Assign(*form.GLMatLib2, "астероид2");
  master->LoadFromFile(*form.services.meshes, path);
  master->auto_centering = centre_all;
  const TVector4f s = master->Scale();
  master->SetScale(s.x * 0.2f, s.y * 0.2f, s.z * 0.2f);
}

}  // namespace

void BuildAsteroidField(TForm1& form) {
  LoadMaster(form, Asteroid1, "Asteroid1", "3dModels/Asteroid1.3ds");
  LoadMaster(form, Asteroid2, "Asteroid2", "3dModels/Asteroid2.3ds");
  for (size_t i = 0; i < 112; ++i) {
    FreeFormProxy* rock = form.World->AddNewChild<FreeFormProxy>();
    Asteroids[i] = rock;
    rock->master = Asteroid1;
    // Differences of two uniform draws: denser near the centre.
    const int ax = Random(50);
    // Each draw has its own statement because C++ leaves the evaluation order of a subtraction's
    // operands open, and swapped draws would flip the sign.
    const int bx = Random(50);
    rock->SetPositionCoordinate(0, static_cast<float>(ax - bx));
    const int az = Random(50);
    const int bz = Random(50);
    rock->SetPositionCoordinate(2, static_cast<float>(az - bz));
    // Runs from 0.3 to 0.75; a draw of 4 gives 0.5. All axes share it, as the shot test reads x
    // alone.
    const float scaleQ = static_cast<float>(Random(10) / 20.0 + 0.3);
    rock->SetScaleCoordinate(0, scaleQ);
    rock->SetScaleCoordinate(1, scaleQ);
    rock->SetScaleCoordinate(2, scaleQ);
    rock->Tag = Random(6);
    rock->OnProgress = BindProgress<TForm1, &TForm1::Asteroid1Progress>(&form);
  }
  Asteroid1->visible = false;
}

void AsteroidProgress(TForm1& form, FreeFormProxy& Sender, double deltaTime, double) {
  const Node& camera = *form.GLCamera1;
  // At exactly 15 units the near mesh is used.
  Sender.master = camera.DistanceTo(Sender) > 15 ? Asteroid1 : Asteroid2;

  // Spin about one fixed axis; the angle is worked out in extended precision
  // and passed as a single.
  const auto angle = [&](int rate) { return static_cast<float>(static_cast<long double>(rate) * deltaTime); };
  switch (Sender.Tag) {
    case 0: Sender.Roll(angle(3)); break;
    case 1: Sender.Pitch(angle(6)); break;
    case 2: Sender.Turn(angle(8)); break;
    case 3: Sender.Roll(angle(-12)); break;
    case 4: Sender.Turn(angle(-15)); break;
    case 5: Sender.Roll(angle(-22)); break;
    default: break;
  }
  RunContactPasses(form, Sender, deltaTime);
}

}  // namespace zv
