#include "assets/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zv {
namespace {

std::runtime_error CannotRead(const std::string& what, const std::string& why) {
  return std::runtime_error("cannot read " + what + ": " + why);
}

std::string SizeText(size_t bytes) {
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

// Closes the descriptor when the read is over, however it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads to the end, starting with room for `expected` bytes. One byte beyond
// the limit tells a file at the limit from a larger one.
std::vector<unsigned char> ReadUpTo(int fd, const std::string& what, size_t max_bytes, size_t expected) {
  std::vector<unsigned char> bytes;
  size_t used = 0;
  for (;;) {
    if (bytes.size() == used) bytes.resize(std::min(max_bytes + 1, std::max(expected, used * 2)));
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CannotRead(what, std::strerror(errno));
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (used > max_bytes) throw CannotRead(what, "larger than " + SizeText(max_bytes));
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

std::vector<unsigned char> ReadToEnd(int fd, const std::string& what, size_t max_bytes) {
  return ReadUpTo(fd, what, max_bytes, 64 * 1024);
}

std::vector<unsigned char> ReadDataFile(const std::string& path, size_t max_bytes) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) throw CannotRead(path, std::strerror(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw CannotRead(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw CannotRead(path, "not a regular file");
  if (static_cast<uint64_t>(info.st_size) > max_bytes)
    throw CannotRead(path, "larger than " + SizeText(max_bytes));
  // The size may change while the file is read: the limit holds all the same.
  return ReadUpTo(file.get(), path, max_bytes, static_cast<size_t>(info.st_size) + 1);
}

std::optional<FileVersion> RegularFileVersion(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileVersion{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<uint64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace zv
