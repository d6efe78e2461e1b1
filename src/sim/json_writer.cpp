/*
 * Builds JSON text by appending to one string, with a single flag that tells whether the next item
 * needs a comma before it. Values, keys and opening brackets pass through Separate, while Key and
 * Open clear the flag again so that nothing comes between them and what follows. Bracket pairing
 * is left to the caller.
 */
#include "sim/json_writer.h"

#include <cmath>
#include <cstdio>

namespace zv::sim {

void JsonWriter::Separate() {
  if (need_comma_) out_ += ", ";
  need_comma_ = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
  Separate();
  out_ += bracket;
  need_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  out_ += bracket;
  need_comma_ = true;
  return *this;
}

// Str adds any comma and sets the flag; clearing it keeps the value directly behind the colon, as
// in {"a": 1, "b": 2}.
JsonWriter& JsonWriter::Key(std::string_view key) {
  Str(key);
  out_ += ": ";
  need_comma_ = false;
  return *this;
}

JsonWriter& JsonWriter::Str(std::string_view s) {
  Separate();
  out_ += '"';
  for (const char c : s) {
    // Without the cast, bytes from 0x80 up could be negative and be escaped as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out_ += buf;
    } else {
      out_ += c;
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
  Separate();
  out_ += b ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Int(int64_t v) {
  Separate();
  out_ += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::Single(float v) {
  Separate();
  if (!std::isfinite(v)) {
    out_ += "null";
    return *this;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  out_ += buf;
  return *this;
}

JsonWriter& JsonWriter::Double(double v) {
  Separate();
  if (!std::isfinite(v)) {
    out_ += "null";
    return *this;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  out_ += buf;
  return *this;
}

JsonWriter& JsonWriter::Vec(const Vector4& v) {
  Open('[');
  Single(v.x).Single(v.y).Single(v.z);
  return Close(']');
}

}  // namespace zv::sim
