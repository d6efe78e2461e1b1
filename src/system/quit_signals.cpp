#include "system/quit_signals.h"

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zv {
namespace {

sigset_t QuitSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// Runs in every child process right after its fork (only async-signal-safe
// calls): the child takes the two signals as any process does, and dies with
// the program.
void TieChildToProgram() {
  const sigset_t set = QuitSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Kills every process whose parent is this one.
void EndChildProcesses() {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // "PID (NAME) STATE PARENT ...", where NAME may hold spaces and ')'.
    std::ifstream stat_file("/proc/" + std::string(entry->d_name) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
    const size_t name_end = stat.rfind(')');
    char state = 0;
    long parent = 0;
    if (name_end != std::string::npos &&
        std::sscanf(stat.c_str() + name_end + 1, " %c %ld", &state, &parent) == 2 && parent == self)
      kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(proc);
}

[[noreturn]] void EndAtOnce(uint32_t signal_number) {
  EndChildProcesses();
  std::fprintf(stderr, "zorvane: ending at once on signal %u\n", signal_number);
  _exit(128 + static_cast<int>(signal_number));
}

}  // namespace

QuitSignals::QuitSignals() {
  const sigset_t set = QuitSet();
  pthread_sigmask(SIG_BLOCK, &set, &previous_mask_);
  signals_ = signalfd(-1, &set, SFD_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC);
  if (signals_ < 0 || wake_ < 0) {
    const std::string why = std::strerror(errno);
    if (signals_ >= 0) close(signals_);
    if (wake_ >= 0) close(wake_);
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
    throw std::runtime_error("cannot watch for SIGTERM and SIGINT: " + why);
  }
  // Registered anew with each watcher; running it twice in a child does no
  // harm.
  pthread_atfork(nullptr, nullptr, TieChildToProgram);
  watcher_ = std::thread([this] { Watch(); });
}

QuitSignals::~QuitSignals() {
  const uint64_t one = 1;
  if (write(wake_, &one, sizeof one) != sizeof one) std::perror("zorvane: stopping the signal watcher");
  watcher_.join();
  close(signals_);
  close(wake_);
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void QuitSignals::Watch() {
  pollfd watched[2] = {{signals_, POLLIN, 0}, {wake_, POLLIN, 0}};
  int timeout_ms = -1;  // until the first signal
  uint32_t first_signal = 0;
  for (;;) {
    const int ready = poll(watched, 2, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    // The program ends on its own (or the watch itself failed).
    if (ready < 0 || watched[1].revents != 0) return;
    if (ready == 0) EndAtOnce(first_signal);
    signalfd_siginfo info{};
    if (read(signals_, &info, sizeof info) != sizeof info) continue;
    if (requested_.exchange(true)) EndAtOnce(info.ssi_signo);
    first_signal = info.ssi_signo;
    EndChildProcesses();
    timeout_ms = kGraceSeconds * 1000;
  }
}

}  // namespace zv
