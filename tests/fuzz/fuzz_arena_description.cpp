// Arbitrary text through the arena description reader and builder.
#include <cstdint>
#include <span>
#include <string_view>

#include "arena/arena.h"
#include "arena/description_reader.h"

namespace {

// Hands each input to BuildArena as text, with TinyWav as the lookup that gives the same bytes
// whatever name it is asked for.
std::span<const unsigned char> TinyWav(std::string_view) {
  // Static because the returned span only points at these bytes, which must outlive the call.
  static const unsigned char wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                      16,  0,   0,   0,   1,  0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0,
                                      2,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
  return wav;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    // A std::exception counts as refused input; anything else thrown escapes the target and ends
    // the run.
    zv::BuildArena(std::string_view(reinterpret_cast<const char*>(data), size), TinyWav);
  } catch (const std::exception&) {
  }
  return 0;
}
