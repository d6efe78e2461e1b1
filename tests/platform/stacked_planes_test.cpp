#include "platform/stacked_planes.h"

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

}  // namespace
}  // namespace zv
