/*
 * Checks the two halves of view culling: boxes that are transformed into world space, and the
 * frustum test that decides whether such a box can be seen. The frustum is taken from a camera's
 * view-projection matrix. An empty box stays empty when transformed and is never visible.
 */
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Bounds, TransformedBoxHoldsEveryRotatedCorner) {
    const Bounds unit = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    const glm::mat4 m = glm::translate(glm::mat4(1), {5, 0, 0}) *
                        glm::rotate(glm::mat4(1), glm::radians(45.0f), {0, 1, 0}) *
                        glm::scale(glm::mat4(1), {2, 1, 1});
    const Bounds b = unit.Transformed(m);
    // The three low bits of `i` choose the signs of x, y and z: 5 is binary 101 and gives (1, -1,
    // 1).
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        const glm::vec3 world(m * glm::vec4(corner, 1));
        // The corner is pulled slightly towards the centre, since one lying exactly on a face
        // could fall outside by rounding.
        EXPECT_TRUE(b.Contains(world + (b.Center() - world) * 1e-4f)) << i;
    }
    // Tight: the rotated 4x2 footprint spans 3*sqrt(2) on x.
    EXPECT_NEAR(b.Size().x, 3.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(Bounds{}.Transformed(m).valid);
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    CameraView cam;
    cam.position = {0, 0, 0};
    cam.rotation = glm::quat(glm::radians(glm::vec3(0, 90, 0))); // looking along +X
    cam.fieldOfView = 60.0f;
    cam.nearClip = 0.3f;
    cam.farClip = 100.0f;
    const Frustum f = Frustum::FromViewProjection(cam.ViewProjection());
    struct Case {
        const char* what;
        glm::vec3 center;
        float half;
        bool visible;
    };
    // At 10 units ahead the view reaches 10 * tan(30°) = 5.77 up and, at 16:9, 10.26 sideways. The
    // side-plane box is centred on that very edge, so half of it is inside.
    const Case cases[] = {
        {"ahead", {10, 0, 0}, 0.5f, true},
        {"behind", {-10, 0, 0}, 0.5f, false},
        {"beyond far plane", {150, 0, 0}, 0.5f, false},
        {"straddling far plane", {100, 0, 0}, 1.0f, true},
        {"far to the side", {10, 0, 30}, 0.5f, false},
        {"straddling side plane", {10, 0, 10 * std::tan(glm::radians(30.0f)) * 16.0f / 9.0f}, 0.5f, true},
        {"above the view", {10, 20, 0}, 0.5f, false},
        {"around the camera", {0, 0, 0}, 2.0f, true},
    };
    for (const Case& c : cases) {
        const Bounds b = Bounds::FromMinMax(c.center - glm::vec3(c.half), c.center + glm::vec3(c.half));
        EXPECT_EQ(f.Intersects(b), c.visible) << c.what;
    }
    EXPECT_FALSE(f.Intersects(Bounds{})) << "an empty box is never drawn";
}

} // namespace
} // namespace engine
