/*
 * Lays out the replay timeline as rectangles and texts appended to the caller's overlay; nothing
 * is drawn here. The band's height follows from the font, and the bar takes the width left between
 * the time and the status.
 */
#include "render/replay_timeline.h"

#include <algorithm>
#include <cmath>

namespace zv {

// Rounds down, so 65.9 gives "1:05" and a second shows only once it is over. Negative times give
// "0:00", and minutes run on past the hour: 3600 gives "60:00".
std::string MinutesAndSeconds(double seconds) {
  const long whole = std::lround(std::floor(std::max(0.0, seconds)));
  const long s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

float AddReplayTimeline(Overlay& out, const FontAtlas& font, const TimelineState& state, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float scale = width >= 1000 && height >= 600 ? 1.5f : 1;
  const float margin = 8 * scale;
  const float text_height = static_cast<float>(font.CharHeight()) * scale;
  const float band = text_height + 2 * margin;
  const float top = h - band;
  out.rects.push_back({{0, top, w, band}, {0, 0, 0, 0.7f}});

  // The time on the left, the status on the right, each in the room its
  // widest text takes, so that the bar does not move as they change.
  const std::string time = MinutesAndSeconds(state.place) + " / " + MinutesAndSeconds(state.length);
  const float time_room = static_cast<float>(font.TextWidth("00:00 / 00:00")) * scale;
  const float status_room = static_cast<float>(font.TextWidth("stopped")) * scale;
  out.texts.push_back({time, margin, top + margin, scale, {1, 1, 1, 1}, false});
  if (!state.status.empty()) {
    const float x = w - margin - static_cast<float>(font.TextWidth(state.status)) * scale;
    out.texts.push_back({state.status, x, top + margin, scale, {1, 0.85f, 0.4f, 1}, false});
  }

  const float bar_left = margin + time_room + margin;
  // In a narrow window the texts can need more than the whole width; the bar then gets width 0,
  // not a negative one.
  const float bar_width = std::max(0.0f, w - margin - status_room - margin - bar_left);
  const float bar_height = std::max(4.0f, std::round(text_height / 3));
  const float bar_top = std::round(top + (band - bar_height) / 2);
  // A length of 0 leaves the bar empty instead of dividing by zero.
  const double fraction = state.length > 0 ? std::clamp(state.place / state.length, 0.0, 1.0) : 0;
  // Rounded to a whole pixel, where the track then starts, so the two parts meet without gap or
  // overlap.
  const float filled = std::round(bar_width * static_cast<float>(fraction));
  out.rects.push_back({{bar_left, bar_top, filled, bar_height}, kTimelineFilled});
  out.rects.push_back({{bar_left + filled, bar_top, bar_width - filled, bar_height}, kTimelineTrack});
  return band;
}

}  // namespace zv
