#include "rules/battle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zv {

Battle::Battle(const Services& services_in, Build build_in, const BattleScene& scene_in)
    : services(services_in), build(build_in), scene(scene_in) {
  // Room for the sounds of a busy arena, so frames need no allocation.
  sounds.reserve(1024);
}

void Battle::StartSound(int32_t source, std::string_view sample, float min_distance, float max_distance) {
  const auto& samples = scene.sounds->Samples();
  const auto found = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s->name == sample; });
  if (found == samples.end()) throw std::runtime_error("no sound sample " + std::string(sample));
  const Sample& s = **found;
  sounds.push_back({s.duration, min_distance, max_distance, static_cast<int32_t>(found - samples.begin()), source});
  if (!services.sound) return;
  const Node& at = source >= kShotSounds
                       ? static_cast<const Node&>(shots.Sprite(static_cast<size_t>(source - kShotSounds), *scene.sprite_layer))
                       : *ship(source).model;
  services.sound->Start(s.name, at, min_distance, max_distance);
}

void Battle::AgeSounds(bool of_ships, double delta_time) {
  std::erase_if(sounds, [&](PlayingSound& s) {
    if ((s.source < kShotSounds) != of_ships) return false;
    s.remaining -= delta_time;
    return s.remaining <= 0;
  });
}

int64_t Battle::SoundsAt(int32_t source) const {
  return std::count_if(sounds.begin(), sounds.end(), [&](const PlayingSound& s) { return s.source == source; });
}

void Battle::Present() {
  shots.Present(*scene.sprite_layer, *scene.effect_materials);
  sparks.Present(*scene.sprite_layer, *scene.effect_materials);
}

}  // namespace zv
