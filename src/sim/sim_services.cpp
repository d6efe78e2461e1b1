#include "sim/sim_services.h"

#include "core/node.h"

namespace zv::sim {

void SimKeyboard::Hold(const std::vector<Key>& keys) {
  held_.fill(false);
  for (Key k : keys) held_[static_cast<size_t>(k)] = true;
}

void SoundRecorder::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  if (events.size() < kMostKeptEvents)
    events.push_back({std::string(sample), at.Name(), min_distance, max_distance});
  else
    ++left_out;
}

void MessageRecorder::Record(const std::string& text) {
  if (errors.size() < kMostKeptEvents)
    errors.push_back(text);
  else
    ++left_out;
}

}  // namespace zv::sim
