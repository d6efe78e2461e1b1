// Writes text to a file from a thread of its own, so that whoever appends
// never waits on the disk. Text goes into one of two buffers of fixed size;
// Flush hands the filled one to the writing thread, which looks for it
// every kRound, and appending goes on in the other. Nothing is allocated
// after construction.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "replay/line_sink.h"

namespace zv::sim {

class BackgroundWriter : public LineSink {
 public:
  static constexpr std::chrono::milliseconds kRound{50};

  // Creates or empties the file; throws std::runtime_error when it cannot.
  explicit BackgroundWriter(const std::filesystem::path& path, size_t buffer_size = size_t{1} << 18);
  // Writes out everything appended and closes the file.
  ~BackgroundWriter() override;
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Adds text to the current buffer. A full buffer is handed over first,
  // waiting only if the thread is still writing the other one.
  void Append(std::string_view text) override;
  // Hands what was appended to the thread; if the thread is still busy
  // with the previous buffer, the text waits for the next flush.
  void Flush() override;
  // Writes out everything appended so far and waits until it is written.
  void Finish();
  // A write failed (a full disk, say): what was handed over since is lost.
  bool Failed() const;

 private:
  void HandOver(bool wait);
  bool WriteAll(const char* data, size_t size);
  void Work();

  int fd_ = -1;
  std::vector<char> front_, back_;  // appending goes into front_
  size_t front_used_ = 0, back_used_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // back_ is ready, or stop
  std::condition_variable done_;  // back_ is free again
  bool back_ready_ = false;
  bool stop_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace zv::sim
