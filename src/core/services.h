// What the game needs from the platform, as small interfaces. The real game
// fills them with SDL, OpenAL and assimp; the headless runner and the tests
// fill them with recording fakes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/mesh.h"

namespace zv {

class Node;

// The keys the game reads. The pilot's letter keys are named by the Latin
// letters they carry; the platform decides which physical keys (or pads)
// stand for each. The menu's keys move its highlight and carry out the
// highlighted entry; Escape shows and hides the menu.
enum class Key {
  W, A, S, D, U, Up, Down, Left, Right, Return, KP_3, Escape, F1, F2, F5,
  MenuNext, MenuPrevious, MenuChoose,
  Count
};

// A set of the game's keys, by their place in Key.
using KeySet = std::array<bool, static_cast<size_t>(Key::Count)>;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True while the key is held (read by every frame).
  virtual bool IsDown(Key key) const = 0;
  // What the menu poll reads: the key is held now, or went down at some
  // moment since the previous poll and no frame has read it held since
  // (that press has counted already).
  virtual bool IsDownForPoll(Key key) const = 0;
  // The menu poll has read the keys.
  virtual void PollDone() = 0;
};

// Starts a one-shot positional sound of the sound library at a node.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Plays the sample once at the node (which outlives the sound), from
  // full volume up to min_distance, fading out to max_distance.
  virtual void Start(std::string_view sample, const Node& at, float min_distance, float max_distance) = 0;
  // Stops every sound playing: a game restored from a snapshot starts its
  // sounds afresh, and the nodes the old ones followed may be gone.
  virtual void StopAll() = 0;
};

// The two modal error boxes and the web-page opener.
class Messages {
 public:
  virtual ~Messages() = default;
  // The error box of a guarded handler: "error in procedure ...". `cause`
  // is the failure the handler caught, kept out of the box itself.
  virtual void ShowHandlerError(const std::string& text, const std::string& cause) = 0;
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
