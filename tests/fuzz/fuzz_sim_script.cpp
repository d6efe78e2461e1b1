// Arbitrary text through the headless runner's script reader.
#include <cstdint>
#include <string_view>

#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    zv::sim::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zv::sim::ScriptError&) {
  }
  return 0;
}
