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

// Where a write to `path` lands: its symbolic links followed to the file
// they name, which need not exist yet. Returns 0, or the errno of the failure
// (ELOOP at a loop of links).
int LinkTarget(const std::string& path, std::string& target) {
  // As many links as the system itself follows before it calls it a loop.
  constexpr int kMostLinks = 40;
  target = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    if (links == kMostLinks) return ELOOP;
    std::vector<char> name(static_cast<size_t>(info.st_size) + 1);
    const ssize_t n = ::readlink(target.c_str(), name.data(), name.size());
    if (n <= 0 || static_cast<size_t>(n) >= name.size()) return n < 0 ? errno : EIO;
    const std::string link(name.data(), static_cast<size_t>(n));
    const size_t slash = target.rfind('/');
    target = link.front() == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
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

std::string ReplaceFile(const std::string& path, std::string_view text) {
  std::string target;
  if (const int error = LinkTarget(path, target)) return "cannot write " + path + ": " + std::strerror(error);
  const std::string temporary = target + ".new";
  const auto failed = [&](const std::string& file) {
    const std::string why = std::strerror(errno);
    ::unlink(temporary.c_str());
    return "cannot write " + file + ": " + why;
  };
  const Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0) return "cannot write " + temporary + ": " + std::strerror(errno);
  if (struct stat info {}; ::stat(target.c_str(), &info) == 0 && ::fchmod(file.get(), info.st_mode & 07777) != 0)
    return failed(temporary);
  while (!text.empty()) {
    const ssize_t n = ::write(file.get(), text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(temporary);
    text.remove_prefix(static_cast<size_t>(n));
  }
  if (::fsync(file.get()) != 0) return failed(temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return failed(target);
  return {};
}

std::optional<FileVersion> RegularFileVersion(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileVersion{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<uint64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace zv
