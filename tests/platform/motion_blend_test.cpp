/*
 * Checks the blending that draws nodes between two game ticks. The first test feeds
 * MotionBlend::Between pairs of matrices built by MatrixOf and compares the halfway result with a
 * matrix built the same way. The second runs the sequence on a small scene: Capture before the
 * tick, changes to the nodes, then SetShare and reading back what would be drawn, until Forget
 * drops the captured state.
 */
#include "render/motion_blend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/scene_objects.h"

namespace zv {
namespace {

void ExpectNear(const Vector4& v, const Vector4& w, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, w.x, tolerance);
  EXPECT_NEAR(v.y, w.y, tolerance);
  EXPECT_NEAR(v.z, w.z, tolerance);
  EXPECT_NEAR(v.w, w.w, tolerance);
}

// Exact on purpose, with no tolerance: it serves where a transform must come through unchanged,
// not merely close.
bool Same(const Matrix4& a, const Matrix4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.col[c].x != b.col[c].x || a.col[c].y != b.col[c].y || a.col[c].z != b.col[c].z || a.col[c].w != b.col[c].w)
      return false;
  return true;
}

// The node has no parent, so its absolute matrix is made of these three values alone.
Matrix4 MatrixOf(const Vector4& position, float turn_degrees, const Vector4& scale) {
  DummyCube n;
  n.SetPosition(position);
  n.Turn(turn_degrees);
  n.SetScale(scale.x, scale.y, scale.z);
  return n.AbsoluteMatrix();
}

TEST(MotionBlend, BetweenTwoTransformsTurnsAndScalesWithoutShrinking) {
  struct Case {
    const char* what;
    Matrix4 from, to, halfway;
  };
  const Vector4 one{1, 1, 1, 0};
  const Case cases[] = {
      {"a move", MatrixOf(MakeVector(0, 0, 0), 0, one), MatrixOf(MakeVector(2, -4, 1), 0, one),
       MatrixOf(MakeVector(1, -2, 0.5f), 0, one)},
      // Blending the columns as they are would shrink a quarter turn to
      // 0.71 of its size halfway.
      {"a quarter turn", MatrixOf(MakeVector(0, 0, 0), 0, one), MatrixOf(MakeVector(0, 0, 0), 90, one),
       MatrixOf(MakeVector(0, 0, 0), 45, one)},
      {"a turn across the half circle goes the short way", MatrixOf(MakeVector(0, 0, 0), 170, one),
       MatrixOf(MakeVector(0, 0, 0), -170, one), MatrixOf(MakeVector(0, 0, 0), 180, one)},
      {"a turn and a scale", MatrixOf(MakeVector(1, 0, 0), 10, MakeVector(2, 2, 2)),
       MatrixOf(MakeVector(3, 0, 0), 30, MakeVector(4, 2, 1)), MatrixOf(MakeVector(2, 0, 0), 20, MakeVector(3, 2, 1.5f))},
      {"a mirrored node", MatrixOf(MakeVector(0, 0, 0), 0, MakeVector(-1, 1, 1)),
       MatrixOf(MakeVector(0, 0, 0), 60, MakeVector(-1, 1, 1)), MatrixOf(MakeVector(0, 0, 0), 30, MakeVector(-1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ends are the two transforms exactly: a picture drawn at a tick
    // shows that tick as it is.
    EXPECT_TRUE(Same(MotionBlend::Between(c.from, c.to, 0), c.from));
    EXPECT_TRUE(Same(MotionBlend::Between(c.from, c.to, 1), c.to));
    const Matrix4 halfway = MotionBlend::Between(c.from, c.to, 0.5f);
    for (int col = 0; col < 4; ++col) ExpectNear(halfway.col[col], c.halfway.col[col]);
  }
}

TEST(MotionBlend, EachNodeIsDrawnBetweenTicksUnlessItIsNewHiddenOrJumped) {
  DummyCube scene;
  auto* ship = scene.AddNewChild<FreeFormNode>("ship");
  auto* jumper = scene.AddNewChild<FreeFormNode>("jumper");
  auto* hidden = scene.AddNewChild<DummyCube>("hidden parent");
  auto* under_hidden = hidden->AddNewChild<SpriteNode>("shot");
  hidden->visible = false;
  MotionBlend blend;
  // Has to come before the changes below: these positions are the ones blended from.
  blend.Capture(scene);
  // The tick: the ship flies on, the jumper respawns far away, the hidden
  // shot is shown, and a new node is made.
  ship->SetPosition(1, 0, 0);
  // One unit past the limit, so it counts as a jump and not as a fast move.
  jumper->SetPosition(MotionBlend::kJumpDistance + 1, 0, 0);
  // Only the parent's flag changes. The shot itself moves just one unit, far too little to matter
  // as a jump in this test, so being hidden at the capture is what must keep it from being
  // blended.
  hidden->visible = true;
  under_hidden->SetPosition(0, 0, 1);
  auto* made = scene.AddNewChild<FreeFormNode>("made");
  made->SetPosition(0, 0, 2);

  struct Case {
    double share;
    float ship_x;
  };
  // Shares outside 0 to 1 are held at the ends: -1 draws the ship at x 0, 2 at x 1.
  for (const Case c : {Case{0.25, 0.25f}, Case{0.5, 0.5f}, Case{-1, 0}, Case{2, 1}}) {
    SCOPED_TRACE(c.share);
    blend.SetShare(c.share);
    ExpectNear(blend.DrawnPosition(*ship), MakeVector(c.ship_x, 0, 0) + Vector4{0, 0, 0, 1});
    // The casts give the list one element type, without which it would not compile.
    for (const Node* where_it_stands : {static_cast<const Node*>(jumper), static_cast<const Node*>(under_hidden),
                                        static_cast<const Node*>(made)})
      EXPECT_TRUE(Same(blend.Drawn(*where_it_stands), where_it_stands->AbsoluteMatrix())) << where_it_stands->Name();
  }
  // Forgotten, everything stands where it is.
  blend.SetShare(0.5);
  // At share 0.5 the ship would still be drawn at x 0.5; with the capture gone it must be at 1.
  blend.Forget();
  EXPECT_TRUE(Same(blend.Drawn(*ship), ship->AbsoluteMatrix()));
}

}  // namespace
}  // namespace zv
