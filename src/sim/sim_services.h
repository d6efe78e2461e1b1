// The platform as the headless runner sees it: held keys under a chosen
// layout, a virtual wall clock, and recorders for sounds, error boxes and
// opened web pages.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/services.h"
#include "sim/sim_script.h"

namespace zv::sim {

// Holds exactly the keys of the latest command. The game reads keys by the
// letters they carry, so the layout a script chooses changes nothing here.
class SimKeyboard : public Keyboard {
 public:
  void Hold(const std::vector<Key>& keys);
  bool IsDown(Key key) const override { return held_[static_cast<size_t>(key)]; }
  bool IsDownForPoll(Key key) const override { return IsDown(key); }
  void PollDone() override {}

 private:
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
};

class VirtualClock : public Clock {
 public:
  double Now() const override { return wall; }
  // Nothing waits: the pause only moves virtual time on.
  void Sleep(double seconds) override { wall += seconds; }
  double wall = 0;
};

// Sounds and error boxes kept between two dumps; those beyond are only
// counted, so a long `run` cannot fill the memory with them.
inline constexpr size_t kMostKeptEvents = 10000;

struct SoundEvent {
  std::string sample, on;
  float min, max;
};

class SoundRecorder : public SoundOutput {
 public:
  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  std::vector<SoundEvent> events;  // since the previous dump, the first kMostKeptEvents
  long long left_out = 0;          // started beyond those
};

class MessageRecorder : public Messages {
 public:
  void ShowHandlerError(const std::string& text, const std::string&) override { Record(text); }
  void ShowStandardError(const std::string& text) override { Record(text); }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> errors;  // since the previous dump, the first kMostKeptEvents
  long long left_out = 0;           // shown beyond those

 private:
  void Record(const std::string& text);
};

}  // namespace zv::sim
