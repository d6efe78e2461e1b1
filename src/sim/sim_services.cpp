/*
 * Keeps the scripted keys and records sounds and error texts for the dumps, forwarding to a real
 * output where one is set.
 */
#include "sim/sim_services.h"

#include "core/node.h"

namespace zv::sim {

void SimKeyboard::Hold(const std::vector<Key>& keys) {
  // Keys missing from the new list are released, so an empty list releases everything.
  held_.fill(false);
  for (Key k : keys) held_[static_cast<size_t>(k)] = true;
}

void SoundRecorder::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  events.push_back({std::string(sample), at.Name(), min_distance, max_distance});
  if (pass_on) pass_on->Start(sample, at, min_distance, max_distance);
}

void MessageRecorder::ShowHandlerError(const std::string& text) {
  errors.push_back(text);
  if (pass_on) pass_on->ShowHandlerError(text);
}

void MessageRecorder::ShowStandardError(const std::string& text) {
  errors.push_back(text);
  if (pass_on) pass_on->ShowStandardError(text);
}

void MessageRecorder::OpenUrl(const std::string& url) {
  // Nothing is stored here; the dump takes its URL count from the game.
  if (pass_on) pass_on->OpenUrl(url);
}

}  // namespace zv::sim
