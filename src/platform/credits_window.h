// The credits window: made after the main window, hidden, and never shown,
// so it opens no window of its own.
#pragma once

#include <array>
#include <string>

namespace zv {

struct CreditsWindow {
  std::string caption = "Sorry, Zorvane is a small game made for fun.";
  std::array<std::string, 4> lines{caption, "", "https://zorvane.example.org/", "https://kavi.example.org/"};
  bool visible = false;
};

}  // namespace zv
