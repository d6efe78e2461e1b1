// Walks a text line by line, numbering the lines from 1 for messages. A line
// ends at "\n", at "\r\n" or at a lone "\r" (files saved on any system read
// alike); the line end itself is not part of the line.
#pragma once

#include <string_view>

namespace zv {

class LineWalker {
 public:
  explicit LineWalker(std::string_view text) : text_(text) {}

  // The next line and its number; false after the last line.
  bool Next(int& number, std::string_view& line) {
    if (start_ >= text_.size()) return false;
    size_t end = text_.find_first_of("\r\n", start_);
    if (end == std::string_view::npos) end = text_.size();
    number = ++number_;
    line = text_.substr(start_, end - start_);
    start_ = end + (text_.substr(end, 2) == "\r\n" ? 2 : 1);
    return true;
  }
  // The line just returned was the last one and no '\n' ended it.
  bool CutShort() const { return start_ > text_.size(); }

 private:
  std::string_view text_;
  size_t start_ = 0;
  int number_ = 0;
};

template <class EachLine>
void ForEachLine(std::string_view text, EachLine&& each) {
  LineWalker walker(text);
  int number = 0;
  std::string_view line;
  while (walker.Next(number, line)) each(number, line);
}

}  // namespace zv
