// The sound library: WAV samples found by name.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct Sample {
  std::string name;
  std::span<const unsigned char> wav;  // the whole RIFF file
  double duration = 0;                 // seconds of sound data
};

class SoundLibrary {
 public:
  explicit SoundLibrary(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // Throws std::runtime_error when the sample is not a PCM WAV file.
  const Sample& Add(std::string name, std::span<const unsigned char> wav);
  const Sample* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Sample>>& Samples() const { return samples_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<Sample>> samples_;
};

}  // namespace zv
