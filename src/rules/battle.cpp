/*
 * Keeps the battle's list of playing sounds and brings the scene in line with its records. Rules
 * change ships, shots and asteroids as plain data, and `Present` then creates, updates or removes
 * the nodes that draw them. For ships it remembers which type each model holds, so a file is read
 * only when the type changes. Sounds are listed whether or not a sound service exists, which keeps
 * the battle's state the same with and without audio.
 */
#include "rules/battle.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string>

namespace zv {
namespace {

// Registers the materials a ship model names in the ship material library,
// so the renderer finds their pictures in the data folder.
void RegisterModelMaterials(const MeshData& mesh, MaterialLibrary& library) {
  for (const MeshPart& part : mesh.parts) {
    // The first material registered under a name wins, so loading a type again adds no duplicates.
    if (part.material_name.empty() || library.Find(part.material_name)) continue;
    Material m;
    m.name = part.material_name;
    m.picture = part.texture_file;
    m.picture_is_file = true;
    m.mode = TextureMode::Modulate;
    m.diffuse = {part.diffuse[0], part.diffuse[1], part.diffuse[2], part.diffuse[3]};
    library.Add(std::move(m));
  }
}

}  // namespace

// Both nodes must already stand in their final place, since their matrices are copied here and not
// refreshed.
Battle::Battle(const Services& services_in, Build build_in, const BattleScene& scene_in)
    : services(services_in),
      build(build_in),
      scene(scene_in),
      world_matrix_(scene.world->AbsoluteMatrix()),
      sprite_layer_matrix_(scene.sprite_layer->AbsoluteMatrix()) {
  // Room for the sounds of a busy arena, so frames need no allocation.
  sounds.reserve(1024);
}

void Battle::StartSound(int32_t source, std::string_view sample, float min_distance, float max_distance) {
  const auto& samples = scene.sounds->Samples();
  const auto found = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s->name == sample; });
  // An unknown name throws before the list is touched.
  if (found == samples.end()) throw std::runtime_error("no sound sample " + std::string(sample));
  const Sample& s = **found;
  sounds.push_back({s.duration, min_distance, max_distance, static_cast<int32_t>(found - samples.begin()), source});
  if (!services.sound) return;
  // Source 1005 means the sprite of shot slot 5, and source 5 the model of ship 5. That ship's
  // model must exist by now, as the pointer is followed unchecked.
  const Node& at = source >= kShotSounds
                       ? static_cast<const Node&>(shots.Sprite(static_cast<size_t>(source - kShotSounds), *scene.sprite_layer))
                       : *models_[static_cast<size_t>(source)];
  services.sound->Start(s.name, at, min_distance, max_distance);
}

void Battle::AgeSounds(bool of_ships, double delta_time) {
  std::erase_if(sounds, [&](PlayingSound& s) {
    // Sounds of the other group stay untouched, so ships and shots can be aged at different points
    // of a frame. The rest keep their order.
    if ((s.source < kShotSounds) != of_ships) return false;
    s.remaining -= delta_time;
    return s.remaining <= 0;
  });
}

int64_t Battle::SoundsAt(int32_t source) const {
  return std::count_if(sounds.begin(), sounds.end(), [&](const PlayingSound& s) { return s.source == source; });
}

void Battle::MakeModel(int32_t slot, int32_t number) {
  FreeFormNode*& model = models_[static_cast<size_t>(slot)];
  if (model) return;
  model = scene.world->AddNewChild<FreeFormNode>("Spy" + std::to_string(number));
  model->material_library = scene.ship_materials;
}

void Battle::LoadModel(int32_t slot, int32_t type) {
  FreeFormNode& model = *models_[static_cast<size_t>(slot)];
  model.LoadFromFile(*services.meshes, "3dModels/Spy" + std::to_string(type) + ".3ds");
  RegisterModelMaterials(*model.mesh, *scene.ship_materials);
  // Noted only after loading succeeded: if the file cannot be read, the old type stays and the
  // next `PresentShips` tries again.
  loaded_types_[static_cast<size_t>(slot)] = type;
}

void Battle::PresentShips() {
  for (int32_t n = 1; n <= kSlots; ++n) {
    const Ship& s = ship(n);
    FreeFormNode*& model = models_[static_cast<size_t>(n)];
    if (!s.has_model) {
      if (model) scene.world->DestroyChild(*model);
      model = nullptr;
      // A model made here later starts without a mesh, so the remembered type must go too, or the
      // same type would not be loaded again.
      loaded_types_[static_cast<size_t>(n)] = 0;
      continue;
    }
    MakeModel(n, s.number);
    // A change from type 3 to 5 loads Spy5.3ds once, and later calls skip this. Type 0 has no file
    // and just drops the mesh.
    if (loaded_types_[static_cast<size_t>(n)] != s.model_type) {
      if (s.model_type == 0) {
        model->mesh.reset();
        loaded_types_[static_cast<size_t>(n)] = 0;
      } else {
        LoadModel(n, s.model_type);
      }
    }
    model->SetPose(s.pose);
    model->visible = s.visible != 0;
  }
}

void Battle::Present() {
  PresentShips();
  asteroids.Present(*this);
  shots.Present(*scene.sprite_layer, *scene.effect_materials);
  sparks.Present(*scene.sprite_layer, *scene.effect_materials);
}

}  // namespace zv
