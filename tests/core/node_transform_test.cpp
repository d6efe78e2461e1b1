/*
 * Turns, moves and reparents scene nodes and compares their vectors with values worked out by
 * hand. Position and Direction are relative to the parent, while the Absolute values also go
 * through the parents' positions and scales. ExpectVec allows for float rounding and looks at x, y
 * and z only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/scene_objects.h"

namespace zv {
namespace {

void ExpectVec(const Vector4& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST(NodeTransform, DirectionUpRuleOnAFreshNode) {
  DummyCube root;
  Node* ship = root.AddNewChild<FreeFormNode>();
  ship->SetDirection(MakeVector(0, 1, 0));
  // The new direction lies along the fresh node's up vector (0, 1, 0), so up has to move to stay
  // perpendicular.
  ExpectVec(ship->Up(), 0, 0, -1);
  ExpectVec(ship->AbsoluteLeft(), -1, 0, 0);
  ExpectVec(ship->AbsoluteRight(), 1, 0, 0);
  // Setting the same direction again keeps the heading.
  ship->Roll(30);
  const Vector4 up = ship->Up();
  ship->SetDirection(MakeVector(0, 1, 0));
  ExpectVec(ship->Up(), up.x, up.y, up.z);
}

TEST(NodeTransform, DirectionIsNormalisedAndZeroBecomesZAxis) {
  DummyCube n;
  n.SetDirection(MakeVector(0, 0, 5));
  ExpectVec(n.Direction(), 0, 0, 1);
  n.SetDirection(MakeVector(3, 0, 4));
  // The length of (3, 0, 4) is 5, which gives 3/5 and 4/5.
  ExpectVec(n.Direction(), 0.6f, 0, 0.8f);
  n.SetDirection(MakeVector(0, 0, 0));
  ExpectVec(n.Direction(), 0, 0, 1);
  EXPECT_NEAR(Dot3(n.Direction(), n.Up()), 0, 1e-6f);
}

TEST(NodeTransform, RollTurnsUpAboutDirection) {
  DummyCube n;
  n.SetDirection(MakeVector(0, 1, 0));
  const Vector4 before = n.Up();
  const float angle = 30;
  n.Roll(angle);
  const double r = angle * std::numbers::pi / 180;
  const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  // With up at (0, 0, -1) and 30 degrees this is (0.5, 0, -0.866).
  ExpectVec(n.Up(), before.x * c - before.z * s, before.y, before.x * s + before.z * c);
  // A positive angle turns the nose toward the right-hand side.
  DummyCube m;
  m.SetDirection(MakeVector(0, 1, 0));
  const Vector4 right_side = m.AbsoluteUp();
  m.Roll(90);
  ExpectVec(m.AbsoluteLeft(), right_side.x, right_side.y, right_side.z);
}

TEST(NodeTransform, TurnAndPitchKeepTheirAxis) {
  DummyCube n;
  n.Turn(90);  // about up (0, 1, 0)
  ExpectVec(n.Up(), 0, 1, 0);
  // The direction ends on the x axis; the sign is left open.
  EXPECT_NEAR(std::abs(n.Direction().x), 1, 1e-6f);
  DummyCube m;
  const Vector4 right = m.AbsoluteRight();
  m.Pitch(45);
  ExpectVec(m.AbsoluteRight(), right.x, right.y, right.z);
}

TEST(NodeTransform, AbsoluteValuesFollowTheParents) {
  DummyCube root;
  auto* parent = root.AddNewChild<DummyCube>();
  parent->SetPosition(10, 0, 0);
  parent->SetScale(2, 2, 2);
  auto* child = parent->AddNewChild<DummyCube>();
  child->SetPosition(1, 2, 3);
  // Scale first, then the parent's position: 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 * 3 = 6.
  ExpectVec(child->AbsolutePosition(), 12, 4, 6);
  EXPECT_FLOAT_EQ(child->DistanceTo(MakePoint(12, 4, 0)), 6);
  parent->SetPosition(0, 0, 0);  // the cached absolute matrix follows
  ExpectVec(child->AbsolutePosition(), 2, 4, 6);
  child->SetDirection(MakeVector(1, 0, 0));
  child->Move(1.5f);
  // Move adds 1.5 to the local x of 1; the parent's scale of 2 does not stretch the step.
  ExpectVec(child->Position(), 2.5f, 2, 3);
}

TEST(NodeTransform, MoveToAppendsUnderTheNewParent) {
  DummyCube root;
  auto* a = root.AddNewChild<DummyCube>("a");
  auto* b = root.AddNewChild<DummyCube>("b");
  auto* x = a->AddNewChild<SpriteNode>("x");
  b->AddNewChild<DummyCube>("first");
  x->MoveTo(*b);
  EXPECT_EQ(a->Count(), 0);
  ASSERT_EQ(b->Count(), 2);
  EXPECT_EQ(b->Child(1), x);
  EXPECT_EQ(x->Parent(), b);
  x->MoveTo(*b);  // already there: nothing changes
  EXPECT_EQ(b->Child(1), x);
}

}  // namespace
}  // namespace zv
