#pragma once
// The geometry of one camera: where it is, how it projects and which part of the screen it covers.
// World axes: +X right, +Y up, +Z forward. The camera looks along its rotation's +Z.
//
// Viewport points are (x, y) in 0..1 across the camera's own rectangle, origin bottom-left, with z the
// distance in world units in front of the camera. Screen points are the same in pixels of the whole
// screen (origin bottom-left).

#include "engine/render/Ray.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as fractions of the screen
    glm::ivec2 screenSize{1280, 720};

    // The values above made safe to compute with: fov in [0.01, 179], 0 < near < far, a non-empty rect.
    float SafeFieldOfView() const;
    float SafeNear() const;
    float SafeFar() const;
    // The camera's rectangle in pixels (x, y, width, height), at least one pixel wide and high.
    glm::ivec4 PixelRect() const;
    float Aspect() const;

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    glm::mat4 ViewMatrix() const;       // world to OpenGL eye space (looking down -Z)
    glm::mat4 ProjectionMatrix() const; // OpenGL clip space
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Ray ViewportPointToRay(const glm::vec2& viewportPoint) const; // starts on the near plane
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;
};

} // namespace engine
