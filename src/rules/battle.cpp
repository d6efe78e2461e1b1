#include "rules/battle.h"

#include <stdexcept>
#include <string>

namespace zv {

Battle::Battle(const Services& services_in, Build build_in, const BattleScene& scene_in)
    : services(services_in), build(build_in), scene(scene_in) {
  shot_scene.world = scene.world;
  shot_scene.sprite_layer = scene.sprite_layer;
  shot_scene.materials = scene.effect_materials;
}

void Battle::StartSound(Node& at, std::string_view sample, float min_distance, float max_distance) {
  const Sample* s = scene.sounds->Find(sample);
  if (!s) throw std::runtime_error("no sound sample " + std::string(sample));
  at.emitters.push_back({s, min_distance, max_distance, s->duration});
  if (services.sound) services.sound->Start(s->name, at, min_distance, max_distance);
}

}  // namespace zv
