#include "sim/sim_services.h"

#include "core/node.h"

namespace zv::sim {
namespace {

struct KeyInfo {
  int virtual_key;              // 0: a letter key, read by character
  char32_t latin, cyrillic;     // what a letter key types in each layout
};

// Indexed by Key.
constexpr KeyInfo kKeys[] = {
    {0, U'w', U'ц'},        {0, U'a', U'ф'},       {0, U's', U'ы'},        {0, U'd', U'в'},
    {0, U'u', U'г'},        {vk::Up, 0, 0},        {vk::Down, 0, 0},       {vk::Left, 0, 0},
    {vk::Right, 0, 0},      {vk::Return, 0, 0},    {vk::Numpad3, 0, 0},    {vk::Escape, 0, 0},
    {vk::F1, 0, 0},         {vk::F2, 0, 0},        {vk::F5, 0, 0},
};
static_assert(std::size(kKeys) == static_cast<size_t>(Key::Count));

}  // namespace

void SimKeyboard::Hold(const std::vector<Key>& keys) {
  held_.fill(false);
  for (Key k : keys) held_[static_cast<size_t>(k)] = true;
}

bool SimKeyboard::IsKeyDown(int virtual_key) const {
  for (size_t i = 0; i < held_.size(); ++i)
    if (held_[i] && kKeys[i].virtual_key == virtual_key && virtual_key != 0) return true;
  return false;
}

bool SimKeyboard::IsCharDown(char32_t ch) const {
  for (size_t i = 0; i < held_.size(); ++i) {
    if (!held_[i] || kKeys[i].virtual_key != 0) continue;
    if ((russian_ ? kKeys[i].cyrillic : kKeys[i].latin) == ch) return true;
  }
  return false;
}

void SoundRecorder::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  events.push_back({std::string(sample), at.Name(), min_distance, max_distance});
}

}  // namespace zv::sim
