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

class SimKeyboard : public Keyboard {
 public:
  void Hold(const std::vector<Key>& keys);
  void SetRussian(bool russian) { russian_ = russian; }
  bool IsKeyDown(int virtual_key) const override;
  bool IsCharDown(char32_t ch) const override;

 private:
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  bool russian_ = false;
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

class SoundRecorder : public SoundOutput {
 public:
  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  std::vector<SoundEvent> events;  // since the previous dump
};

class MessageRecorder : public Messages {
 public:
  void ShowHandlerError(const std::string& text) override { errors.push_back(text); }
  void ShowStandardError(const std::string& text) override { errors.push_back(text); }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> errors;  // since the previous dump
};

}  // namespace zv::sim
