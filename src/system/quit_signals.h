// SIGTERM and SIGINT as a request to end the program, whatever it is doing.
//
// The two signals are blocked in every thread of the program and taken by a
// watcher thread this object owns (through a signalfd, so no signal handler
// runs at all). On the first one the watcher marks the request, which the
// program's loop reads, and ends the program's child processes: an error box
// is drawn by a child process that SDL starts and waits for, so ending it
// frees a loop held by a box. Should the program not have ended
// kGraceSeconds later, or on a second signal, the watcher ends the process
// at once.
//
// Every child process the program starts unblocks the two signals again and
// is tied to the program's life (it gets SIGKILL when the program ends, even
// by SIGKILL), so no process of the program outlives it.
#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

namespace zv {

class QuitSignals {
 public:
  static constexpr int kGraceSeconds = 5;

  // Make it before any other thread of the program exists: threads inherit
  // the blocked signals from the thread that starts them.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // A signal asked the program to end.
  bool Requested() const { return requested_.load(); }

 private:
  void Watch();

  sigset_t previous_mask_{};
  int signals_ = -1;  // signalfd of SIGTERM and SIGINT
  int wake_ = -1;     // eventfd that stops the watcher
  std::atomic<bool> requested_{false};
  std::thread watcher_;
};

}  // namespace zv
