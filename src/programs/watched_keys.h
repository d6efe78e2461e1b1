// Stands between the fixed clock's keys and the game and notes which keys
// the game read as down: those presses have acted on the game.
#pragma once

#include "core/services.h"

namespace zv {

class WatchedKeys : public Keyboard {
 public:
  explicit WatchedKeys(Keyboard& keys) : keys_(keys) {}

  bool IsDown(Key key) const override { return Note(key, keys_.IsDown(key)); }
  bool IsDownForPoll(Key key) const override { return Note(key, keys_.IsDownForPoll(key)); }
  void PollDone() override { keys_.PollDone(); }

  // The keys read as down since the previous call.
  KeySet TakeRead() {
    const KeySet read = read_;
    read_.fill(false);
    return read;
  }

 private:
  bool Note(Key key, bool down) const {
    if (down) read_[static_cast<size_t>(key)] = true;
    return down;
  }

  Keyboard& keys_;
  mutable KeySet read_{};
};

}  // namespace zv
