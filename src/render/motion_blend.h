// Motion drawn between ticks. The game moves its scene 60 times a second;
// a display that draws at another rate would show a tick twice or skip
// one, and ships would move in uneven steps. Before each tick the program
// keeps where every drawn node stands; a picture drawn part way through the
// next tick then shows each node that share of the way from where it stood
// to where it stands now. A node that was hidden or did not exist before
// the tick, or that moved farther than anything flies in a tick (a respawn,
// a jump), is drawn where it stands.
#pragma once

#include <vector>

#include "core/matrix.h"
#include "core/node.h"

namespace zv {

class MotionBlend {
 public:
  // Farther than this in one tick, in scene units, a node has jumped (a
  // respawn, a projectile slot fired again elsewhere, the camera drawing
  // back at once). Nothing in the arena flies faster than about 0.2 units
  // a tick: ships 0.14 at most in a long bot fight, shots 0.18.
  static constexpr float kJumpDistance = 1;

  // Keeps the world transform of every node drawn now (each node under
  // `scene` whose ancestors are all visible).
  void Capture(const Node& scene);
  // Forgets what was kept: pictures show the scene as it stands until the
  // next capture (after the game was put into another state at once).
  void Forget() { kept_.clear(); }
  // How far from the kept transforms to the scene as it stands the
  // pictures are drawn, 0 to 1 (clamped): 1 draws the scene exactly as it
  // stands.
  void SetShare(double share);
  double Share() const { return share_; }

  // The world matrix to draw the node with.
  Matrix4 Drawn(const Node& node) const;
  Vector4 DrawnPosition(const Node& node) const { return Drawn(node).col[3]; }

  // The transform `share` of the way from `from` to `to`: positions along
  // the straight line, turns along the shorter arc, scales in proportion.
  // Exactly `from` at 0 and `to` at 1.
  static Matrix4 Between(const Matrix4& from, const Matrix4& to, float share);

 private:
  struct Kept {
    const Node* node;
    Matrix4 world;
  };
  void Keep(const Node& node);
  // Sorted by node: looked up while drawing.
  std::vector<Kept> kept_;
  double share_ = 1;
};

}  // namespace zv
