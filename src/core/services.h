// What the game needs from the platform, as small interfaces. The real game
// fills them with SDL, OpenAL and assimp; the headless runner and the tests
// fill them with recording fakes.
#pragma once

#include <string>
#include <string_view>

#include "core/mesh.h"

namespace zv {

class Node;

// Virtual-key codes the game polls.
namespace vk {
constexpr int Return = 13, Escape = 27, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Numpad3 = 0x63, F1 = 112, F2 = 113, F5 = 116;
}  // namespace vk

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while the key with this virtual-key code is held.
  virtual bool IsKeyDown(int virtual_key) const = 0;
  // True while the physical key that types this character (a Unicode code
  // point, shift ignored) in the active layout is held; false when no key
  // of the layout types it.
  virtual bool IsCharDown(char32_t ch) const = 0;
};

// Starts a one-shot positional sound of the sound library at a node.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Plays the sample once at the node (which outlives the sound), from
  // full volume up to min_distance, fading out to max_distance.
  virtual void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) = 0;
};

// The two modal error boxes and the web-page opener.
class Messages {
 public:
  virtual ~Messages() = default;
  // The error box of a guarded handler: "error in procedure ...".
  virtual void ShowHandlerError(const std::string& text) = 0;
  // The toolkit's standard box for a failure that no handler caught.
  virtual void ShowStandardError(const std::string& text) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
};

// The wall clock the event loop and the interval timers run on.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds
  // Blocks the program (the real clock) or advances virtual time.
  virtual void Sleep(double seconds) = 0;
};

struct Services {
  Clock* clock = nullptr;
  Keyboard* keyboard = nullptr;
  SoundOutput* sound = nullptr;
  MeshLoader* meshes = nullptr;
  Messages* messages = nullptr;
};

}  // namespace zv
