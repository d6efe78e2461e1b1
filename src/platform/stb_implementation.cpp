// The image reader and writer are header libraries: their code is compiled
// here, once, and nowhere else. Pictures come from memory only, and only in
// the formats the game's data uses: JPEG and BMP, and PNG inside the window
// icon. The system's reader (2.27) has known overflows in the others (a
// 16-bit PNM overruns its buffer), and a model may name any file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
