// Where a recording's lines go: a file (BackgroundWriter), or a network
// host streaming them to its guest as well.
#pragma once

#include <string_view>

namespace zv::sim {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // Adds whole lines of text, each ending in a line end.
  virtual void Append(std::string_view text) = 0;
  // Sends on what was appended; never waits for a slow reader.
  virtual void Flush() = 0;
};

}  // namespace zv::sim
