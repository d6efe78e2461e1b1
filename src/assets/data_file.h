// Reads the files the programs take from the disk (models, pictures, the
// font, the runner's scripts, recordings, the settings) so that no file can
// hang or flood them: a file is opened without blocking, only a regular file
// is read, and only up to a stated size. Also replaces a file atomically,
// through its symbolic links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr size_t kMiB = size_t{1} << 20;
// The largest model or picture file the programs read.
inline constexpr size_t kLargestDataFile = 64 * kMiB;

// The whole file. Throws std::runtime_error "cannot read PATH: why" when it
// cannot be opened (a loop of symbolic links among the reasons), is not a
// regular file (a folder, a FIFO or a device, also behind a symbolic link) or
// holds more than max_bytes.
std::vector<unsigned char> ReadDataFile(const std::string& path, size_t max_bytes);

// Everything up to the end of an already open descriptor (standard input,
// say), which may block as a pipe does; throws as above, naming `what`, when
// a read fails or more than max_bytes come.
std::vector<unsigned char> ReadToEnd(int fd, const std::string& what, size_t max_bytes);

// Replaces the file `path` names (through its links) with `text`, atomically:
// a temporary file beside the target, then a rename; the target keeps its
// permissions. Returns an empty string on success, else "cannot write FILE:
// why"; the temporary file is removed then.
std::string ReplaceFile(const std::string& path, std::string_view text);

// What tells one version of a regular file from another without reading it.
struct FileVersion {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileVersion&) const = default;
};

// The version of the regular file at `path`; none when there is no such
// file or it is not a regular one.
std::optional<FileVersion> RegularFileVersion(const std::string& path);

}  // namespace zv
