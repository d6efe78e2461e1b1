// A small writer of one-line JSON objects. Singles print with 9 significant
// digits and doubles with 17, so they read back to the same value; values
// that are not finite print as null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/vector.h"

namespace zv::sim {

class JsonWriter {
 public:
  JsonWriter& Open(char bracket);   // '{' or '['
  JsonWriter& Close(char bracket);  // '}' or ']'
  JsonWriter& Key(std::string_view key);
  JsonWriter& Str(std::string_view s);
  JsonWriter& Bool(bool b);
  JsonWriter& Int(int64_t v);
  JsonWriter& Single(float v);
  JsonWriter& Double(double v);
  JsonWriter& Vec(const Vector4& v);  // [x, y, z]
  const std::string& Text() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool need_comma_ = false;
};

}  // namespace zv::sim
