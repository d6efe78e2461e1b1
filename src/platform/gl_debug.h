// GL debug output: driver messages of the error kind are counted and printed.
#pragma once

#include <string>

namespace zv {

// Turns on synchronous debug output for the current context (when the
// driver offers it) and routes its messages here.
void EnableGlDebugOutput();
// Errors reported since start-up, and the text of the last one.
int GlDebugErrorCount();
std::string GlDebugLastError();

}  // namespace zv
