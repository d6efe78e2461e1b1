// The replay viewer's timeline, across the bottom of the window over a dark
// band: the time played and the recording's length ("1:05 / 2:30"), a bar
// filled as far as the replay has come, and what the replay is doing
// ("paused", "x4", "ended", "stopped").
#pragma once

#include <string>

#include "render/font_atlas.h"
#include "render/overlay.h"

namespace zv {

struct TimelineState {
  double place = 0;   // seconds played
  double length = 0;  // seconds the recording runs
  std::string status;  // empty while it plays at its pace
};

// The bar's colours: filled up to the place, the track beyond it.
inline constexpr Colour kTimelineFilled{0.25f, 0.7f, 1, 1};
inline constexpr Colour kTimelineTrack{0.35f, 0.35f, 0.4f, 1};

// Whole seconds as minutes and seconds ("0:07", "12:34").
std::string MinutesAndSeconds(double seconds);

// Adds the timeline to `out` for a window of width x height pixels and
// returns the height it takes at the window's bottom.
float AddReplayTimeline(Overlay& out, const FontAtlas& font, const TimelineState& state, int width, int height);

}  // namespace zv
