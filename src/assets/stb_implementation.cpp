// The image reader and writer are header libraries: their code is compiled
// here, once, and nowhere else. The reader is static to this file, reached
// through image_reader.h. Pictures come from memory only, and only in the
// formats the game's data uses: JPEG and BMP, and PNG inside the window icon.
// The system's reader (2.27) has known overflows in the others (a 16-bit PNM
// overruns its buffer), and a model may name any file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "assets/image_reader.h"

namespace zv::image_reader {

bool Info(std::span<const unsigned char> bytes, int& width, int& height) {
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

unsigned char* LoadRgba(std::span<const unsigned char> bytes, int& width, int& height) {
  int channels = 0;
  return stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
}

void Free(void* pixels) { stbi_image_free(pixels); }

const char* FailureReason() { return stbi_failure_reason(); }

}  // namespace zv::image_reader
