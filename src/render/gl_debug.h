// GL debug output: driver messages of the error kind are counted and printed.
#pragma once

#include <string>

namespace zv {

// What the driver reported since debug output was turned on.
struct GlDebugLog {
  int error_count = 0;
  std::string last_error;
};

// Turns on synchronous debug output for the current context (when the
// driver offers it) and routes its messages into the log, which must
// outlive the context.
void EnableGlDebugOutput(GlDebugLog& log);

}  // namespace zv
