/*
 * Sizes a panel to its texts, fits it to the window and turns it into the rectangles and text
 * lines of an overlay. Measure works at the font's own size; LayoutPanel derives one scale and a
 * run of visible rows from that, and AddPanelScreen takes both results and steps down the panel
 * with a running y. Nothing is kept between calls, so a changed screen or window is laid out
 * afresh. A new line or gap has to go into both Measure's fixed height and AddPanelScreen's steps.
 */
#include "render/panel_screen.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float kPadding = 16, kColumnGap = 24, kRowGap = 6;
// Below this the text grows hard to read: rows scroll instead.
constexpr float kSmallestScale = 0.7f;
constexpr Colour kPanel{0.09f, 0.1f, 0.14f, 1}, kEdge{0.75f, 0.78f, 0.85f, 1}, kChosen{0.2f, 0.32f, 0.6f, 1};
constexpr Colour kName{0.85f, 0.87f, 0.92f, 1}, kValue{1, 1, 1, 1}, kHeading{1, 0.78f, 0.2f, 1},
    kHint{0.6f, 0.65f, 0.75f, 1}, kNote{1, 0.55f, 0.45f, 1};

// Sizes before scaling, in pixels of the font's own size; the users multiply by the layout's
// scale.
struct Natural {
  float name_width = 0, value_width = 0, width = 0;
  float row = 0;        // one row's height
  float fixed = 0;      // the title, note and hints with their gaps
};

Natural Measure(const FontAtlas& font, const PanelScreen& screen) {
  Natural n;
  const float c = static_cast<float>(font.CharHeight());
  n.row = c + kRowGap;
  float widest_line = static_cast<float>(std::max(font.TextWidth(screen.title), font.TextWidth(screen.hints)));
  widest_line = std::max(widest_line, static_cast<float>(font.TextWidth(screen.note)));
  for (const PanelRow& r : screen.rows) {
    // A heading without a value may run across both columns, so it widens the panel but does not
    // push the value column to the right.
    if (r.heading && r.value.empty()) {
      widest_line = std::max(widest_line, static_cast<float>(font.TextWidth(r.name)));
      continue;
    }
    n.name_width = std::max(n.name_width, static_cast<float>(font.TextWidth(r.name)));
    n.value_width = std::max(n.value_width, static_cast<float>(font.TextWidth(r.value)));
  }
  n.width = std::max(widest_line, n.name_width + kColumnGap + n.value_width) + 2 * kPadding;
  // Title, a gap, the rows, a gap, the note's line, the hints.
  n.fixed = 2 * kPadding + c + n.row + n.row + 2 * c;
  return n;
}

}  // namespace

PanelLayout LayoutPanel(const FontAtlas& font, const PanelScreen& screen, int width, int height) {
  const Natural n = Measure(font, screen);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float rows = static_cast<float>(screen.rows.size());
  const float room_w = w - 8, room_h = h - 8;
  PanelLayout out;
  // One factor serves both directions, so the text keeps its proportions; it never enlarges. The 8
  // pixels taken off above leave 4 free on each side.
  out.scale = std::min({1.0f, room_w / n.width, room_h / (n.fixed + rows * n.row)});
  // Too little height shrinks the text no further than kSmallestScale, but too little width still
  // can, since rows scroll and columns do not.
  out.scale = std::max(out.scale, std::min(kSmallestScale, room_w / n.width));
  // With a 16 pixel font a row is 22 and the fixed part 124. Twenty rows in a window 300 high get
  // scale 0.7, and (292 / 0.7 - 124) / 22 gives 13 whole rows.
  const float fit = std::floor((room_h / out.scale - n.fixed) / n.row);
  // The upper bound stays at 1 or more because std::clamp needs ordered bounds; the next line
  // brings an empty list back to 0.
  out.shown = static_cast<size_t>(std::clamp(fit, 1.0f, std::max(1.0f, rows)));
  out.shown = std::min(out.shown, screen.rows.size());
  if (out.shown < screen.rows.size() && screen.selected >= 0) {
    // The chosen row stays in view, in the middle where it can.
    const size_t chosen = static_cast<size_t>(screen.selected);
    // Row 10 of 20 with 13 shown starts the view at 10 - 6 = 4. The test keeps the unsigned
    // subtraction from wrapping near the top, and the next line stops the view at the last row.
    out.first = chosen > out.shown / 2 ? chosen - out.shown / 2 : 0;
    out.first = std::min(out.first, screen.rows.size() - out.shown);
  }
  const float panel_w = n.width * out.scale;
  const float panel_h = (n.fixed + static_cast<float>(out.shown) * n.row) * out.scale;
  out.panel = {std::floor((w - panel_w) / 2), std::floor((h - panel_h) / 2), panel_w, panel_h};
  return out;
}

void AddPanelScreen(Overlay& out, const FontAtlas& font, const PanelScreen& screen, int width, int height) {
  const PanelLayout layout = LayoutPanel(font, screen, width, height);
  const Natural n = Measure(font, screen);
  const float s = layout.scale, c = static_cast<float>(font.CharHeight()) * s;
  const PixelRect& p = layout.panel;
  out.rects.push_back({{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0, 0, 0, 0.55f}});
  out.rects.push_back({{p.x - 2, p.y - 2, p.w + 4, p.h + 4}, kEdge});
  out.rects.push_back({p, kPanel});
  const float left = p.x + kPadding * s;
  const float centre = p.x + p.w / 2;
  const auto centred = [&](const std::string& text, float y, const Colour& colour) {
    if (!text.empty())
      out.texts.push_back({text, std::floor(centre - static_cast<float>(font.TextWidth(text)) * s / 2), y, s, colour});
  };
  float y = p.y + kPadding * s;
  centred(screen.title, y, kHeading);
  y += c + n.row * s;
  const float value_x = left + (n.name_width + kColumnGap) * s;
  for (size_t i = layout.first; i < layout.first + layout.shown; ++i) {
    const PanelRow& row = screen.rows[i];
    // The bar starts half a row gap above the text, which centres the text in it. A selection of
    // -1 matches no row.
    if (static_cast<int>(i) == screen.selected)
      out.rects.push_back({{p.x + 4 * s, y - kRowGap * s / 2, p.w - 8 * s, n.row * s}, kChosen});
    if (row.heading) {
      out.texts.push_back({row.name, left, y, s, kHeading});
      out.texts.push_back({row.value, value_x, y, s, kHeading});
    } else {
      out.texts.push_back({row.name, left, y, s, kName});
      out.texts.push_back({row.value, value_x, y, s, kValue});
    }
    y += n.row * s;
  }
  // Rows left out above or below.
  const std::string more = std::string(layout.first > 0 ? "^ " : "") +
                           (layout.first + layout.shown < screen.rows.size() ? "v more" : "");
  y += n.row * s - c;
  // A note takes the place of the scroll sign. With rows hidden only above, the sign is "^ more";
  // on both sides, "^ v more"; with none hidden it is empty and centred drops it.
  centred(screen.note.empty() ? (more == "^ " ? "^ more" : more) : screen.note, y, screen.note.empty() ? kHint : kNote);
  y += c;
  centred(screen.hints, y, kHint);
}

}  // namespace zv
