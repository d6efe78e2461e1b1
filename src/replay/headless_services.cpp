/*
 * Turns a script's list of keys into the key state a game reads, and keeps a bounded list of the
 * sounds and error texts the game produces. Hold rebuilds the held state from nothing on each
 * call, while Tap only adds to the taps already there. The recorders store first and then forward
 * to pass_on when it is set, so the real output still gets what comes after the list is full.
 */
#include "replay/headless_services.h"

#include <algorithm>

#include "core/node.h"

namespace zv::sim {

namespace {

// True when the key, or a physical key that stands for it, is pressed.
bool StandsFor(Key key, const std::vector<Key>& pressed) {
  const auto in = [&](Key k) { return std::find(pressed.begin(), pressed.end(), k) != pressed.end(); };
  switch (key) {
    // With S pressed, both S and MenuNext read as pressed, since the callers ask about each key in
    // turn. It does not work backwards: MenuNext pressed leaves S up.
    case Key::MenuNext:
      return in(key) || in(Key::S) || in(Key::Down);
    case Key::MenuPrevious:
      return in(key) || in(Key::W) || in(Key::Up);
    case Key::MenuChoose:
      return in(key) || in(Key::U) || in(Key::KP_3) || in(Key::Return);
    default:
      return in(key);
  }
}

}  // namespace

void SimKeyboard::Hold(const std::vector<Key>& keys) {
  ticking_ = false;
  for (size_t k = 0; k < held_.size(); ++k) held_[k] = StandsFor(static_cast<Key>(k), keys);
}

void SimKeyboard::Tap(const std::vector<Key>& keys) {
  for (size_t k = 0; k < tapped_.size(); ++k) tapped_[k] = tapped_[k] || StandsFor(static_cast<Key>(k), keys);
}

void SoundRecorder::Start(std::string_view sample, const Node& at, float min_distance, float max_distance) {
  if (events.size() < kMostKeptEvents)
    events.push_back({std::string(sample), at.Name(), min_distance, max_distance});
  else
    ++left_out;
  if (pass_on) pass_on->Start(sample, at, min_distance, max_distance);
}

void MessageRecorder::Record(const std::string& text) {
  if (errors.size() < kMostKeptEvents)
    errors.push_back(text);
  else
    ++left_out;
}

void MessageRecorder::ShowHandlerError(const std::string& text, const std::string& cause) {
  Record(text);
  if (pass_on) pass_on->ShowHandlerError(text, cause);
}

void MessageRecorder::ShowStandardError(const std::string& text) {
  Record(text);
  if (pass_on) pass_on->ShowStandardError(text);
}

void MessageRecorder::OpenUrl(const std::string& url) {
  if (pass_on) pass_on->OpenUrl(url);
}

}  // namespace zv::sim
