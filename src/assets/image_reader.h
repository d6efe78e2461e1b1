// The image reader (stb_image) behind names of our own. Its functions are
// compiled static into stb_implementation.cpp: another copy of the reader in
// the process (a system library that comes with the model importer exports
// one, with every format it reads) can neither stand in for them nor be
// taken for them, whatever the order the libraries are linked in.
#pragma once

#include <span>

namespace zv::image_reader {

// The size the picture's header gives, without decoding; false when the
// header cannot be read.
bool Info(std::span<const unsigned char> bytes, int& width, int& height);
// The pixels as RGBA, top row first, or nullptr (see FailureReason); free
// them with Free.
unsigned char* LoadRgba(std::span<const unsigned char> bytes, int& width, int& height);
void Free(void* pixels);
// Why the latest load failed.
const char* FailureReason();

}  // namespace zv::image_reader
