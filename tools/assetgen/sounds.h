// The nine sound samples, synthesised.
#pragma once

#include <vector>

#include "named_file.h"

namespace zv::gen {

// Every sample as a WAV file under its library name.
std::vector<NamedFile> MakeSamples();

}  // namespace zv::gen
