#include "engine/render/CameraView.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

CameraView MakeCamera(glm::vec3 position, glm::vec3 eulerDegrees, float fov = 60.0f) {
    CameraView c;
    c.position = position;
    c.rotation = glm::quat(glm::radians(eulerDegrees));
    c.fieldOfView = fov;
    c.screenSize = {1280, 720};
    return c;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraView, ViewportCentreRayLooksAlongForward) {
    for (glm::vec3 euler :
         {glm::vec3(0), glm::vec3(0, 90, 0), glm::vec3(-30, 45, 0), glm::vec3(20, -160, 10)}) {
        const CameraView cam = MakeCamera({1, 2, 3}, euler);
        const Ray ray = cam.ViewportPointToRay({0.5f, 0.5f});
        ExpectNear(ray.direction, cam.Forward());
        ExpectNear(ray.origin, cam.position + cam.Forward() * cam.nearClip);
    }
}

TEST(CameraView, AxesAreLeftHandedWithZForward) {
    const CameraView cam = MakeCamera({0, 0, 0}, {0, 90, 0}); // yaw right by 90 degrees
    ExpectNear(cam.Forward(), {1, 0, 0});
    ExpectNear(cam.Right(), {0, 0, -1});
    // A point to the camera's right lands on the right half of the screen, above it in the upper half.
    const CameraView ahead = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_GT(ahead.WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(ahead.WorldToViewportPoint({0, 1, 5}).y, 0.5f);
}

TEST(CameraView, WorldToScreenRoundTripsThroughScreenPointToRay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 point;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, -0.3f, 7}},
        {{-20, 30, 0}, {4, 3, 6}},
        {{10, 200, 5}, {-3, -1, -8}},
    };
    for (const Case& c : cases) {
        CameraView cam = MakeCamera({0.5f, 1.7f, -2}, c.euler);
        cam.viewportRect = {0.25f, 0.1f, 0.5f, 0.8f}; // a camera that covers part of the screen
        const glm::vec3 screen = cam.WorldToScreenPoint(c.point);
        ASSERT_GT(screen.z, 0.0f);
        const Ray ray = cam.ScreenPointToRay(glm::vec2(screen));
        // The ray passes through the point, at the reported depth along forward.
        const glm::vec3 toPoint = c.point - ray.origin;
        const float along = glm::dot(toPoint, ray.direction);
        ExpectNear(ray.GetPoint(along), c.point, 1e-3f);
        EXPECT_NEAR(glm::dot(c.point - cam.position, cam.Forward()), screen.z, 1e-4f);
        ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(c.point)), c.point, 1e-3f);
    }
}

TEST(CameraView, ScreenPointsAreMeasuredInPixelsOfTheCameraRect) {
    CameraView cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.viewportRect = {0.5f, 0.0f, 0.5f, 1.0f}; // right half of a 1280x720 screen
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    EXPECT_NEAR(cam.Aspect(), 640.0f / 720.0f, 1e-5f);
}

TEST(CameraView, WiderFieldOfViewDrawsThingsSmaller) {
    const glm::vec3 point{0, 1, 10};
    const float narrow = MakeCamera({}, {}, 30.0f).WorldToViewportPoint(point).y - 0.5f;
    const float wide = MakeCamera({}, {}, 90.0f).WorldToViewportPoint(point).y - 0.5f;
    EXPECT_GT(narrow, wide);
    // A point at the top edge of a 90 degree view sits where tan(45) says.
    EXPECT_NEAR(MakeCamera({}, {}, 90.0f).WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
    // The projection matrix agrees with the viewport maths.
    const CameraView cam = MakeCamera({}, {}, 40.0f);
    const glm::vec4 clip = cam.ViewProjection() * glm::vec4(point, 1.0f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, cam.WorldToViewportPoint(point).y, 1e-4f);
}

TEST(CameraView, NonsenseSettingsStayFinite) {
    CameraView cam = MakeCamera({}, {});
    cam.fieldOfView = std::nanf("");
    cam.nearClip = -1.0f;
    cam.farClip = -5.0f;
    cam.viewportRect = {2.0f, -1.0f, 0.0f, 0.0f};
    cam.screenSize = {0, 0};
    const glm::mat4 vp = cam.ViewProjection();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(vp[c][r]));
    const glm::vec3 p = cam.WorldToScreenPoint(cam.position); // in the camera's own plane
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
} // namespace engine
