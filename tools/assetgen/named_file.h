// A generated file's bytes and the name it is stored under.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::gen {

struct NamedFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

}  // namespace zv::gen
