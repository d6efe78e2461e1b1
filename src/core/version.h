// The programs' version: the release number and the source revision they
// were built from, e.g. "1.0.0 (3f2a9c1d0b7e)".
#pragma once

#include <string_view>

namespace zv {

std::string_view ProgramVersion();

}  // namespace zv
