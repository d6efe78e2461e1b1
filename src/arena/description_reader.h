// Reads the arena description: one declaration per line, a name, a kind and
// key=value settings, with leading dots for nesting in the scene tree.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

struct Declaration {
  int line = 0;
  int depth = 0;             // leading dots
  std::string first;         // a section keyword or an object's name
  std::string second;        // the kind or the section's own name
  std::vector<std::pair<std::string, std::string>> settings;  // in order; keys may repeat
};

class DescriptionError : public std::runtime_error {
 public:
  DescriptionError(int line, const std::string& what)
      : std::runtime_error("arena description line " + std::to_string(line) + ": " + what) {}
};

// Splits the text into declarations; throws DescriptionError on a malformed
// line. Blank lines and lines starting with '#' are skipped.
std::vector<Declaration> ReadDescription(std::string_view text);

}  // namespace zv
