#include "replay/background_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zv::sim {

BackgroundWriter::BackgroundWriter(const std::filesystem::path& path, size_t buffer_size)
    : front_(buffer_size), back_(buffer_size) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  // The thread starts with every signal blocked and keeps them so: a
  // signal meant for the program (SIGTERM, say) must go to a thread that
  // takes it, never end the process from in here.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(fd_);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

BackgroundWriter::~BackgroundWriter() {
  Finish();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  ::close(fd_);
}

void BackgroundWriter::Finish() {
  if (front_used_ > 0) HandOver(true);
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !back_ready_; });
}

void BackgroundWriter::Append(std::string_view text) {
  if (text.size() > front_.size() - front_used_) HandOver(true);
  if (text.size() > front_.size()) {
    // Longer than a whole buffer: written at once, behind what came before.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !back_ready_; });
    failed_ = failed_ || !WriteAll(text.data(), text.size());
    return;
  }
  std::memcpy(front_.data() + front_used_, text.data(), text.size());
  front_used_ += text.size();
}

void BackgroundWriter::Flush() {
  if (front_used_ > 0) HandOver(false);
}

bool BackgroundWriter::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void BackgroundWriter::HandOver(bool wait) {
  {
    std::unique_lock lock(mutex_);
    if (back_ready_) {
      if (!wait) return;
      done_.wait(lock, [this] { return !back_ready_; });
    }
    front_.swap(back_);
    back_used_ = front_used_;
    front_used_ = 0;
    back_ready_ = true;
  }
  // Waking the thread would let it take the processor from the caller now;
  // unless the caller has to wait for it anyway, the thread finds the
  // buffer on its next round.
  if (wait) wake_.notify_one();
}

bool BackgroundWriter::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void BackgroundWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, kRound, [this] { return back_ready_ || stop_; });
    if (!back_ready_ && !stop_) continue;
    if (!back_ready_) return;
    const size_t size = back_used_;
    lock.unlock();
    const bool written = WriteAll(back_.data(), size);
    lock.lock();
    failed_ = failed_ || !written;
    back_ready_ = false;
    done_.notify_all();
  }
}

}  // namespace zv::sim
