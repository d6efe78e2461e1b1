/*
 * Turns description text into declarations in one forward pass. ReadDescription drops blank and
 * comment lines and hands each other line to ReadDeclaration, which moves a single cursor through
 * dots, name, optional kind and settings. The helpers that consume text take the cursor by
 * reference and leave it on the first character they did not use. A malformed line throws, so no
 * partial list is returned.
 */
#include "arena/description_reader.h"

#include "core/text_lines.h"

namespace zv {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Reads one token: characters up to white space, where double-quoted runs
// (with \" and \\ escapes) may hold spaces and lose their quotes.
std::string ReadToken(std::string_view line, size_t& pos, int line_no) {
  std::string out;
  while (pos < line.size() && !IsSpace(line[pos])) {
    // Quotes may open in mid-token: a"b c"d reads as ab cd.
    if (line[pos] != '"') {
      out += line[pos++];
      continue;
    }
    ++pos;
    for (;;) {
      if (pos >= line.size()) throw DescriptionError(line_no, "unterminated string");
      const char c = line[pos++];
      if (c == '"') break;
      if (c == '\\') {
        if (pos >= line.size()) throw DescriptionError(line_no, "unterminated string");
        const char e = line[pos++];
        if (e != '"' && e != '\\') throw DescriptionError(line_no, "unknown escape \\" + std::string(1, e));
        out += e;
      } else {
        out += c;
      }
    }
  }
  return out;
}

void SkipSpace(std::string_view line, size_t& pos) {
  while (pos < line.size() && IsSpace(line[pos])) ++pos;
}

// A setting starts with an unquoted key followed by '='.
bool StartsSetting(std::string_view line, size_t pos) {
  for (; pos < line.size() && !IsSpace(line[pos]); ++pos) {
    // A quote before the '=' makes this a plain token, so "a=b" in quotes can be a kind.
    if (line[pos] == '"') return false;
    if (line[pos] == '=') return true;
  }
  return false;
}

// One declaration from a line that holds one.
Declaration ReadDeclaration(int line_no, std::string_view line, size_t pos) {
  Declaration d;
  d.line = line_no;
  while (pos < line.size() && line[pos] == '.') {
    ++d.depth;
    ++pos;
    SkipSpace(line, pos);
  }
  d.first = ReadToken(line, pos, line_no);
  SkipSpace(line, pos);
  // The kind is optional: in `wall size=3` second stays empty and size=3 becomes a setting.
  if (pos < line.size() && !StartsSetting(line, pos)) {
    d.second = ReadToken(line, pos, line_no);
    SkipSpace(line, pos);
  }
  // Reached by a line of dots alone, or by a name written as "".
  if (d.first.empty()) throw DescriptionError(line_no, "declaration without a name");
  while (pos < line.size()) {
    const size_t eq = line.find('=', pos);
    const size_t space = line.find_first_of(" \t", pos);
    if (eq == std::string_view::npos || (space != std::string_view::npos && space < eq))
      throw DescriptionError(line_no, "setting without '='");
    std::string key(line.substr(pos, eq - pos));
    if (key.empty()) throw DescriptionError(line_no, "setting without a key");
    pos = eq + 1;
    // Only the first '=' splits, so a=b=c gives key a and value b=c; the value may be empty.
    std::string value = ReadToken(line, pos, line_no);
    d.settings.emplace_back(std::move(key), std::move(value));
    SkipSpace(line, pos);
  }
  return d;
}

}  // namespace

std::vector<Declaration> ReadDescription(std::string_view text) {
  std::vector<Declaration> out;
  ForEachLine(text, [&](int line_no, std::string_view line) {
    size_t pos = 0;
    SkipSpace(line, pos);
    if (pos == line.size() || line[pos] == '#') return;
    out.push_back(ReadDeclaration(line_no, line, pos));
  });
  return out;
}

}  // namespace zv
