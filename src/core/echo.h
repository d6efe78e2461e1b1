// Text from outside (a script, a file, a network peer) as a message shows
// it: short, with control bytes and bytes that are not well-formed UTF-8
// escaped, so that it can neither flood nor garble a terminal, a title or
// a box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// At most `most` characters of `text` ("..." after them when it is
// longer), each control byte or stray byte written as \xNN.
std::string Echo(std::string_view text, size_t most = 80);

}  // namespace zv
