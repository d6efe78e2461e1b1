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

struct SoundEvent {
  std::string sample, on;
  float min, max;
};

// Both recorders can also pass everything on to the real output (a program
// that dumps its state at the end).
class SoundRecorder : public SoundOutput {
 public:
  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  std::vector<SoundEvent> events;  // since the previous dump
  SoundOutput* pass_on = nullptr;
};

class MessageRecorder : public Messages {
 public:
  void ShowHandlerError(const std::string& text) override;
  void ShowStandardError(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  std::vector<std::string> errors;  // since the previous dump
  Messages* pass_on = nullptr;
};

}  // namespace zv::sim
