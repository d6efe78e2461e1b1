// The game's own sine and cosine, in plain double arithmetic. Results of a C
// library's sin and cos differ from library to library in the last bit, so
// a game whose turns went through them could play differently on another
// platform; these give the same bits everywhere. They are accurate to about
// one unit in the last place of a double (the angle reduced against pi/2
// held to 1200 bits), so the float the game keeps of them is the correctly
// rounded one but for the rarest ties.
#pragma once

namespace zv {

struct CosineSine {
  double cosine, sine;
};

// Of an angle in radians; NaN for an infinite or NaN angle.
CosineSine CosineAndSine(double radians);

}  // namespace zv
