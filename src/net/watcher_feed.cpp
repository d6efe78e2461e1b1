/*
 * Confirmed queues inputs and Flush sends each watcher its share, then empties the queue. Only the
 * first queued tick is stored, so Confirmed must be given consecutive ticks.
 */
#include "net/watcher_feed.h"

#include <algorithm>

#include "net/messages.h"

namespace zv::net {

bool WatcherFeed::Remove(PeerId peer) {
  const auto gone = std::remove_if(watchers_.begin(), watchers_.end(), [peer](const Watcher& w) { return w.peer == peer; });
  const bool was = gone != watchers_.end();
  watchers_.erase(gone, watchers_.end());
  return was;
}

bool WatcherFeed::Has(PeerId peer) const {
  return std::any_of(watchers_.begin(), watchers_.end(), [peer](const Watcher& w) { return w.peer == peer; });
}

void WatcherFeed::Confirmed(int64_t tick, InputBits keys) {
  // Without watchers nothing is kept (a watcher that comes starts later).
  if (watchers_.empty()) return;
  if (pending_.empty()) first_ = tick;
  pending_.push_back(keys);
}

void WatcherFeed::Flush(NetLink& link) {
  const int64_t end = first_ + static_cast<int64_t>(pending_.size());
  for (Watcher& w : watchers_) {
    // With first_ 100 and five inputs pending, a watcher whose next is 103 gets only 103 and 104;
    // longer runs are cut into several messages.
    for (int64_t from = std::max(w.next, first_); from < end; from += static_cast<int64_t>(kMostInputsPerMessage)) {
      WatchedMessage m;
      m.first = static_cast<uint32_t>(from);
      const int64_t last = std::min<int64_t>(end, from + static_cast<int64_t>(kMostInputsPerMessage));
      m.inputs.assign(pending_.begin() + (from - first_), pending_.begin() + (last - first_));
      link.Send(w.peer, Encode(m));
    }
    // The max keeps a watcher due to start after end from being pulled back to earlier ticks.
    w.next = std::max(w.next, end);
  }
  first_ = end;
  pending_.clear();
}

void WatcherFeed::SendAll(NetLink& link, std::string_view message) const {
  for (const Watcher& w : watchers_) link.Send(w.peer, message);
}

}  // namespace zv::net
