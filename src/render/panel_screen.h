// A screen of rows over the dimmed game: a title, rows of a name and a
// value (the chosen row highlighted), and a line of hints under them. It is
// laid out for the window it is drawn in: smaller in small windows, and
// where even then the rows do not all fit, the rows around the chosen one,
// with a sign that more lie above or below. The controls screen and the
// options screen are panels.
#pragma once

#include <string>
#include <vector>

#include "render/font_atlas.h"
#include "render/overlay.h"

namespace zv {

struct PanelRow {
  std::string name, value;
  bool heading = false;  // a row that names the rows under it
};

struct PanelScreen {
  std::string title;
  std::vector<PanelRow> rows;
  int selected = -1;  // the highlighted row; -1: none
  std::string hints;  // the keys that work here
  std::string note;   // a line above the hints (a refusal, a question); may be empty
};

// Where the panel's parts land: `shown` are the rows drawn, first to last.
struct PanelLayout {
  PixelRect panel;
  float scale = 1;
  size_t first = 0, shown = 0;
};

PanelLayout LayoutPanel(const FontAtlas& font, const PanelScreen& screen, int width, int height);

// Adds the panel to `out`, over the whole window dimmed.
void AddPanelScreen(Overlay& out, const FontAtlas& font, const PanelScreen& screen, int width, int height);

}  // namespace zv
