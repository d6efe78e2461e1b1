// The platform as the headless runner sees it: held keys under a chosen
// layout, a virtual wall clock, and recorders for sounds, error boxes and
// opened web pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/services.h"
#include "match/tick_clock.h"
#include "replay/script.h"

namespace zv::sim {

// Holds exactly the keys of the latest command. The game reads keys by the
// letters they carry, so the layout a script chooses changes nothing here.
// The menu's keys stand for the physical keys the programs bind to them by
// default: either pilot's backward key is the menu's next key, either
// forward key its previous key, either fire key or Return its choose key.
// A key tapped (pressed and let go again) since the previous menu poll
// counts as held at the next poll, once; frames never see it.
//
// The fixed clock's ticks hold their keys as the programs' keyboard gives
// them (TickKeyboard).
class SimKeyboard : public TickKeyboard {
 public:
  void Hold(const std::vector<Key>& keys);
  void Tap(const std::vector<Key>& keys);
};

using zv::VirtualClock;

// Sounds and error boxes kept between two dumps; those beyond are only
// counted, so a long `run` cannot fill the memory with them.
inline constexpr size_t kMostKeptEvents = 10000;

struct SoundEvent {
  std::string sample, on;
  float min, max;
};

// Both recorders can also pass everything on to the real output (a program
// that dumps its state at the end).
class SoundRecorder : public SoundOutput {
 public:
  void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) override;
  void StopAll() override {
    if (pass_on) pass_on->StopAll();
  }
  std::vector<SoundEvent> events;  // since the previous dump, the first kMostKeptEvents
  int64_t left_out = 0;          // started beyond those
  SoundOutput* pass_on = nullptr;  // also plays them, when set
};

class MessageRecorder : public Messages {
 public:
  void ShowHandlerError(const std::string& text, const std::string& cause) override;
  void ShowStandardError(const std::string& text) override;
  void OpenUrl(const std::string& url) override;
  std::vector<std::string> errors;  // since the previous dump, the first kMostKeptEvents
  int64_t left_out = 0;           // shown beyond those
  Messages* pass_on = nullptr;      // also shows them, when set

 private:
  void Record(const std::string& text);
};

}  // namespace zv::sim
