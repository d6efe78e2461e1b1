#include "render/stacked_planes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace zv {
namespace {

// A 10 x 10 square lying flat at height y, facing up.
glm::mat4 Floor(float y, float size = 10) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, y, 0}), glm::radians(-90.0f), {1, 0, 0}),
                    {size, size, 1});
}

TEST(StackedPlanesTest, FarPointLiesOnTheEyesRayThroughTheNearPoint) {
  const glm::vec3 eye(1, 9, 2);  // 10 over the near plane, 20 over the far one
  const auto s = StackPlanes(Floor(-1), Floor(-11), eye);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->depth_scale, 2.0f);
  const glm::vec3 near_point(3, -1, -4);
  const glm::vec3 far_point = eye + (near_point - eye) * 2.0f;  // (5, -11, -10)
  const glm::vec4 local = s->far_from_near * glm::vec4(near_point, 1);
  const glm::vec4 expected = glm::inverse(Floor(-11)) * glm::vec4(far_point, 1);
  EXPECT_NEAR(local.x, expected.x, 1e-5f);
  EXPECT_NEAR(local.y, expected.y, 1e-5f);
  EXPECT_NEAR(local.x, 0.5f, 1e-5f);
}

TEST(StackedPlanesTest, OnlyTheSameRectangleBehindTheNearOneSeenFromAboveIt) {
  const glm::vec3 eye(0, 9, 0);
  EXPECT_FALSE(StackPlanes(Floor(-11), Floor(-1), eye));                    // far one in front
  EXPECT_FALSE(StackPlanes(Floor(-1), Floor(-11, 12), eye));                // other size
  EXPECT_FALSE(StackPlanes(Floor(-1), Floor(-11), {0, -5, 0}));             // eye between them
  EXPECT_FALSE(StackPlanes(Floor(-1), Floor(-11), {6, 9, 0}));              // eye beside the rectangle
  EXPECT_FALSE(StackPlanes(Floor(-1), glm::translate(Floor(-11), {0.1f, 0, 0}), eye));  // shifted sideways
  EXPECT_TRUE(StackPlanes(Floor(-1), Floor(-11), {4.9f, 9, -4.9f}));
}

TEST(StackedPlanesTest, BoxesInFrontOfAPlaneAndOnScreen) {
  const glm::vec3 lo(-1), hi(1);
  EXPECT_TRUE(InFrontOfPlane(Floor(-1), lo, hi, glm::translate(glm::mat4(1), {0, 0.1f, 0})));
  EXPECT_FALSE(InFrontOfPlane(Floor(-1), lo, hi, glm::translate(glm::mat4(1), {0, -0.1f, 0})));

  const glm::mat4 clip = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
  const auto box = BoxOnScreen(clip, {-1, -1, -11}, {1, 1, -9});
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->x, -1.0f / 9, 1e-5f);
  EXPECT_NEAR(box->w, 1.0f / 9, 1e-5f);
  EXPECT_FALSE(BoxOnScreen(clip, {-1, -1, -5}, {1, 1, 1}));  // reaches behind the eye
}

// Looking straight down from `eye` with a square view `degrees` wide and
// the far clip plane `far` away.
glm::mat4 LookingDown(glm::vec3 eye, float degrees, float far = 100) {
  return glm::perspective(glm::radians(degrees), 1.0f, 0.1f, far) *
         glm::lookAt(eye, eye - glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));
}

TEST(StackedPlanesTest, PlaneCoversTheViewWhenEveryCornerOfItSeesThePlane) {
  // 10 below the eye a 40 degree view spans 7.3, a 60 degree one 11.5.
  EXPECT_TRUE(CoversView(Floor(-1), LookingDown({0, 9, 0}, 40)));
  EXPECT_FALSE(CoversView(Floor(-1), LookingDown({0, 9, 0}, 60)));
  EXPECT_FALSE(CoversView(Floor(-1), LookingDown({2, 9, 0}, 40)));     // one side runs past the edge
  EXPECT_FALSE(CoversView(Floor(-1), LookingDown({0, 9, 0}, 40, 8)));  // beyond the far clip plane
}

TEST(StackedPlanesTest, RectangleWherePixelsMayMinifyTheFarPicture) {
  // Straight down, 20 above the far plane, a 90 degree view of 100 pixels
  // sees 0.4 units per pixel there, all over: 4 texels of a picture spanning
  // the 10-unit plane 100 texels wide, 0.4 of one 10 texels wide.
  const glm::vec3 eye(0, 9, 0);
  const auto stack = StackPlanes(Floor(-1), Floor(-11), eye);
  ASSERT_TRUE(stack);
  EXPECT_EQ(FarMinifiedRect(*stack, Floor(-1), LookingDown(eye, 90), {100, 100}, {100, 100}),
            glm::ivec4(0, 0, 100, 100));
  EXPECT_FALSE(FarMinifiedRect(*stack, Floor(-1), LookingDown(eye, 90), {100, 100}, {10, 10}));
  // Slanted, the upper part of the view looks past the near plane's line,
  // and from the middle on the far plane's footprints grow past 0.4.
  const glm::mat4 slanted = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) *
                            glm::lookAt(eye, eye + glm::vec3(0, -0.2f, -1), glm::vec3(0, 1, 0));
  const auto upper = FarMinifiedRect(*stack, Floor(-1), slanted, {100, 100}, {10, 10});
  ASSERT_TRUE(upper);
  EXPECT_GT(upper->y, 0);
  EXPECT_EQ(upper->y + upper->w, 100);
  EXPECT_EQ(upper->z, 100);
}

}  // namespace
}  // namespace zv
