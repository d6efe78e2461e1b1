// Handlers that catch their own failures report them in the error box as
// "error in procedure " + a label of the handler, and skip the rest of the
// call.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "core/services.h"

namespace zv {

template <class Body>
void RunGuarded(Messages& messages, std::string_view label, Body&& body) {
  try {
    body();
  } catch (const std::exception&) {
    messages.ShowHandlerError("error in procedure " + std::string(label));
  }
}

}  // namespace zv
