// The host's watchers: each gets the confirmed inputs from the tick after
// its snapshot on, reliable and in order, once a turn. The players never
// wait for a watcher: what a slow one has not taken waits in its queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/net_link.h"
#include "net/tick_input.h"

namespace zv::net {

class WatcherFeed {
 public:
  static constexpr size_t kMostWatchers = 8;

  // `peer` watches from the game after tick `from - 1` on.
  void Add(PeerId peer, int64_t from) { watchers_.push_back({peer, from}); }
  // False when `peer` was not watching.
  bool Remove(PeerId peer);
  bool Has(PeerId peer) const;
  size_t Count() const { return watchers_.size(); }
  bool Full() const { return watchers_.size() >= kMostWatchers; }

  // The next confirmed tick's keys.
  void Confirmed(int64_t tick, InputBits keys);
  // Sends every watcher the confirmed inputs it has not had yet.
  void Flush(NetLink& link);
  // Sends every watcher `message` (a state hash).
  void SendAll(NetLink& link, std::string_view message) const;

 private:
  struct Watcher {
    PeerId peer;
    int64_t next;  // the first tick whose input it has not had
  };
  std::vector<Watcher> watchers_;
  int64_t first_ = 0;               // the tick of pending_[0]
  std::vector<InputBits> pending_;  // confirmed since the last flush
};

}  // namespace zv::net
