/*
 * Rewords a TOML parse error as a sentence for the player. PlainParseError splits the description
 * into what was being read and the complaint about it, takes the first entry of kRules that fits
 * both, and fills that entry's placeholders from the complaint. A complaint that fits no entry is
 * returned in the parser's words.
 */
#include "settings/parse_errors.h"

#include <algorithm>
#include <array>

namespace zv {
namespace {

// What the parser saw, as a player would name it.
std::string Seen(std::string_view saw) {
  // The parser spells a line break as an escape in single quotes, four characters in all, so that
  // spelling is compared and not a real newline.
  if (saw == "'\\n'" || saw == "'\\r'") return "the end of the line";
  if (saw.empty()) return "nothing";
  return std::string(saw);
}

// The text after `marker` up to the end, or empty without the marker.
std::string_view After(std::string_view text, std::string_view marker) {
  const size_t at = text.find(marker);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + marker.size());
}

struct Rule {
  std::string_view context;  // what the parser was reading ("string"); empty: any
  std::string_view says;     // a part of its complaint
  // The plain words; "{saw}" stands for what it saw, "{name}" for the name
  // it quotes.
  std::string_view plain;
};

// The first fit wins, so a narrower rule must stand before a wider one of the same context. An
// empty `says` is found in every complaint: the "array" and "inline table" rows take whatever went
// wrong there.
constexpr std::array<Rule, 13> kRules{{
    {"string", "control characters", "text in double quotes is not closed: expected a closing \" on the same line"},
    {"literal string", "control characters", "text in single quotes is not closed: expected a closing ' on the same line"},
    {"string", "encountered end-of-file", "text in quotes is not closed: expected a closing quote"},
    {"string", "unknown escape sequence", "a backslash in text in double quotes starts an escape such as \\n; "
                                          "write \\\\ for a backslash itself"},
    {"key-value pair", "expected value", "a value is missing after '=': expected a number, true or false, or text "
                                         "in double quotes, but saw {saw}"},
    {"key-value pair", "expected '='", "expected '=' between a setting's name and its value, but saw {saw}"},
    {"key-value pair", "expected a comment or whitespace",
     "expected the end of the line (or a comment starting with #) after the value, but saw {saw}"},
    {"key-value pair", "cannot redefine", "the setting {name} is given twice"},
    {"table header", "cannot redefine", "the table {name} is given twice"},
    {"table header", "expected ']'", "a table's name is not closed: expected ']' after it, but saw {saw}"},
    {"array", "", "a list is not closed: expected ']' after its last item, or ',' between items"},
    {"inline table", "", "a table in braces is not closed: expected '}' after its last item, or ',' between items"},
    {"value", "could not determine value type", "expected a number, true or false, or text in double quotes"},
}};

}  // namespace

std::string PlainParseError(std::string_view description) {
  constexpr std::string_view kPreamble = "Error while parsing ";
  std::string_view context, complaint = description;
  if (description.substr(0, kPreamble.size()) == kPreamble) {
    // "Error while parsing string: unescaped control characters" gives the context "string" and
    // the complaint "unescaped control characters". Without a colon the context stays empty, no
    // rule fits, and the description is returned whole.
    const size_t colon = description.find(": ");
    if (colon != std::string_view::npos) {
      context = description.substr(kPreamble.size(), colon - kPreamble.size());
      complaint = description.substr(colon + 2);
    }
  }
  for (const Rule& rule : kRules) {
    if (rule.context != context || complaint.find(rule.says) == std::string_view::npos) continue;
    std::string out(rule.plain);
    if (const size_t at = out.find("{saw}"); at != std::string::npos)
      out.replace(at, 5, Seen(After(complaint, "saw ")));
    // The name runs from the first single quote to the complaint's end, quotes included. Without a
    // quote, find gives npos; min turns that into the length, so substr yields an empty text
    // instead of throwing.
    if (const size_t at = out.find("{name}"); at != std::string::npos)
      out.replace(at, 6, complaint.substr(std::min(complaint.find('\''), complaint.size())));
    return out;
  }
  return std::string(complaint);
}

}  // namespace zv
