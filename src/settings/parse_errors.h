// The TOML parser's complaints about a settings file said in plain words: a
// player who left out a closing quote reads that the quote is missing, not
// the parser's rule that it broke.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// What went wrong on a line, from the parser's description of it ("Error
// while parsing string: unescaped control characters ..."): the common
// mistakes with what was expected; any other the parser's own words without
// its preamble.
std::string PlainParseError(std::string_view description);

}  // namespace zv
