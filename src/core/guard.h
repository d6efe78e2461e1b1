// Handlers that catch their own failures report them in the error box as
// "error in procedure " + a label of the handler, and skip the rest of the
// call. The failure itself goes along as the box's cause.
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
  } catch (const std::exception& e) {
    messages.ShowHandlerError("error in procedure " + std::string(label), e.what());
  }
}

}  // namespace zv
