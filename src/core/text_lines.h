// Walks a text line by line, numbering the lines from 1 for messages. A line
// ends at "\n", at "\r\n" or at a lone "\r" (files saved on any system read
// alike); the line end itself is not part of the line.
#pragma once

#include <string_view>

namespace zv {

template <class EachLine>
void ForEachLine(std::string_view text, EachLine&& each) {
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    each(++number, text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

}  // namespace zv
