#include "settings/toml_text.h"

#include <algorithm>

namespace zv {
namespace {

// The index just after the string that starts at `at` ("...", '...', and
// their three-quote forms that span lines); the end of the text when it is
// not closed. Line ends inside it are added to `lines`.
size_t AfterString(std::string_view text, size_t at, int& lines) {
  const char quote = text[at];
  const bool literal = quote == '\'';
  const bool multi_line = text.substr(at, 3) == std::string(3, quote);
  size_t i = at + (multi_line ? 3 : 1);
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      if (!multi_line) return i;  // an unclosed string: the parser names it
      ++lines;
    } else if (c == '\\' && !literal) {
      if (text[i + 1 < text.size() ? i + 1 : i] == '\n') ++lines;
      i += 2;
      continue;
    } else if (c == quote && (!multi_line || text.substr(i, 3) == std::string(3, quote))) {
      return i + (multi_line ? 3 : 1);
    }
    ++i;
  }
  return text.size();
}

size_t LineEnd(std::string_view text, size_t at) {
  const size_t end = text.find('\n', at);
  return end == std::string_view::npos ? text.size() : end;
}

// The byte index of a parser position: lines end at '\n', and columns count
// characters, not bytes.
size_t Offset(std::string_view text, const toml::source_position& position) {
  size_t i = 0;
  for (toml::source_index line = 1; line < position.line && i < text.size(); ++line) i = LineEnd(text, i) + 1;
  for (toml::source_index column = 1; column < position.column && i < text.size(); ++column) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::min(i, text.size());
}

// The length of the value written at `at`: a string, an array or inline
// table with everything inside it, or a bare word (a number, true, false).
size_t ValueLength(std::string_view text, size_t at) {
  int lines = 0;
  if (text[at] == '"' || text[at] == '\'') return AfterString(text, at, lines) - at;
  int depth = 0;
  size_t i = at;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = AfterString(text, i, lines);
      continue;
    }
    if (depth > 0 && c == '#') {
      i = LineEnd(text, i);
      continue;
    }
    if (c == '[' || c == '{') {
      ++depth;
    } else if (depth > 0 && (c == ']' || c == '}')) {
      if (--depth == 0) return i + 1 - at;
    } else if (depth == 0 && std::string_view(" \t\r\n,#]}").find(c) != std::string_view::npos) {
      break;
    }
    ++i;
  }
  return i - at;
}

// The index just after the line "[name]" (spaces aside, a comment after
// it allowed); none when the table has no header of its own.
std::optional<size_t> AfterHeader(std::string_view text, const std::string& name) {
  for (size_t start = 0; start < text.size(); start = LineEnd(text, start) + 1) {
    const std::string_view line = text.substr(start, LineEnd(text, start) - start);
    std::string bare;
    for (const char c : line.substr(0, line.find('#')))
      if (c != ' ' && c != '\t' && c != '\r') bare += c;
    if (bare == "[" + name + "]") return std::min(text.size(), start + line.size() + 1);
  }
  return std::nullopt;
}

struct Edit {
  size_t at, length;
  std::string text;
};

}  // namespace

int TooDeepLine(std::string_view text) {
  int line = 1;
  std::vector<char> open;  // the arrays and inline tables open here
  bool at_key = true;      // reading a key or a table's name, not a value
  int parts = 1;           // parts of the key read so far
  const auto too_deep = [&] { return static_cast<int>(open.size()) + parts > kDeepestNesting; };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = AfterString(text, i, line);
      continue;
    }
    if (c == '#') {
      i = LineEnd(text, i);
      continue;
    }
    if (c == '\n') {
      ++line;
      if (open.empty()) at_key = true, parts = 1;
    } else if (at_key && c == '.') {
      ++parts;
      if (too_deep()) return line;
    } else if (at_key && c == '=') {
      at_key = false;
    } else if (at_key && c == '}' && !open.empty()) {  // an empty inline table
      open.pop_back();
      at_key = false;
    } else if (!at_key && (c == '[' || c == '{')) {
      open.push_back(c);
      parts = 1;
      at_key = c == '{';
      if (too_deep()) return line;
    } else if (!at_key && (c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
    } else if (!at_key && c == ',' && !open.empty() && open.back() == '{') {
      at_key = true;
      parts = 1;
    }
    ++i;
  }
  return 0;
}

std::string WithValues(std::string_view text, const toml::table& table, const std::vector<SettingValue>& values) {
  const std::string line_end = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::vector<Edit> edits;
  // Values whose table has no such key, by table, in the order they come.
  std::vector<std::pair<std::string, std::string>> missing;
  for (const SettingValue& value : values) {
    if (const toml::node* node = table.at_path(value.path).node()) {
      const size_t at = Offset(text, node->source().begin);
      edits.push_back({at, ValueLength(text, at), value.text});
      continue;
    }
    const size_t dot = value.path.rfind('.');
    const std::string name = value.path.substr(0, dot), key = value.path.substr(dot + 1);
    auto entry = std::find_if(missing.begin(), missing.end(), [&](const auto& m) { return m.first == name; });
    if (entry == missing.end()) entry = missing.insert(missing.end(), {name, ""});
    entry->second += key + " = " + value.text + line_end;
  }
  std::string appended;
  for (const auto& [name, lines] : missing) {
    if (const auto at = AfterHeader(text, name)) {
      const bool closed = *at > 0 && text[*at - 1] == '\n';
      edits.push_back({*at, 0, (closed ? "" : line_end) + lines});
    } else {
      appended += line_end + "[" + name + "]" + line_end + lines;
    }
  }
  if (!appended.empty()) {
    const bool closed = text.empty() || text.back() == '\n';
    edits.push_back({text.size(), 0, (closed ? "" : line_end) + appended});
  }
  // From the end backwards, so that each edit's place still holds.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
  std::string out(text);
  for (const Edit& e : edits) out.replace(e.at, e.length, e.text);
  return out;
}

}  // namespace zv
