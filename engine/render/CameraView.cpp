/*
 * Converts between world, viewport and screen points for a perspective camera and builds the
 * matching matrices. Stored values may be out of range, so the maths reads them through the Safe
 * functions and PixelRect. Viewport points are the hub: screen conversions only map pixels to and
 * from the camera's rectangle, while world conversions scale by the tangent of half the field of
 * view and by the aspect.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
// Replaces NaN and infinities before any clamping, because a NaN compares false with both limits
// and would pass through std::clamp unchanged.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
} // namespace

float CameraView::SafeFieldOfView() const {
    return std::clamp(Finite(fieldOfView, 60.0f), 0.01f, 179.0f);
}

float CameraView::SafeNear() const {
    const float n = Finite(nearClip, 0.3f);
    return n > 1e-5f ? n : 1e-5f;
}

float CameraView::SafeFar() const {
    const float n = SafeNear();
    const float f = Finite(farClip, 1000.0f);
    // Far must stay beyond near, as the projection divides by their difference: near 0.3 with far
    // 0.1 gives a far of about 0.30013.
    return f > n * 1.0001f ? f : n * 1.0001f + 1e-4f;
}

glm::ivec4 CameraView::PixelRect() const {
    const int sw = std::max(screenSize.x, 1);
    const int sh = std::max(screenSize.y, 1);
    auto frac = [](float v) { return std::clamp(Finite(v, 0.0f), 0.0f, 1.0f); };
    const float x0 = frac(viewportRect.x), y0 = frac(viewportRect.y);
    // The edges are clamped and rounded, not the sizes, so neighbouring rectangles meet without a
    // gap: on a 1281-pixel screen the left half covers 0 to 641 and the right half 641 to 1281.
    const float x1 = frac(viewportRect.x + viewportRect.z), y1 = frac(viewportRect.y + viewportRect.w);
    const int px = static_cast<int>(std::lround(x0 * static_cast<float>(sw)));
    const int py = static_cast<int>(std::lround(y0 * static_cast<float>(sh)));
    const int pw = static_cast<int>(std::lround(x1 * static_cast<float>(sw))) - px;
    const int ph = static_cast<int>(std::lround(y1 * static_cast<float>(sh))) - py;
    // A rectangle starting at x = 1 on a 1280-pixel screen becomes the single column at pixel
    // 1279.
    return {std::min(px, sw - 1), std::min(py, sh - 1), std::max(pw, 1), std::max(ph, 1)};
}

float CameraView::Aspect() const {
    const glm::ivec4 r = PixelRect();
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

glm::vec3 CameraView::Forward() const {
    return glm::normalize(rotation * glm::vec3(0, 0, 1));
}
glm::vec3 CameraView::Up() const {
    return glm::normalize(rotation * glm::vec3(0, 1, 0));
}
glm::vec3 CameraView::Right() const {
    return glm::normalize(rotation * glm::vec3(1, 0, 0));
}

glm::mat4 CameraView::ViewMatrix() const {
    const glm::quat q = glm::normalize(rotation);
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q);
    // Our cameras look along +Z, OpenGL's along -Z: mirror the depth axis.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 CameraView::ProjectionMatrix() const {
    return glm::perspective(glm::radians(SafeFieldOfView()), Aspect(), SafeNear(), SafeFar());
}

glm::vec3 CameraView::ViewportToWorldPoint(const glm::vec3& p) const {
    const float tanHalf = std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
    const float x = (p.x * 2.0f - 1.0f) * tanHalf * Aspect();
    const float y = (p.y * 2.0f - 1.0f) * tanHalf;
    // Forward is not scaled by x or y, so p.z is depth along the view axis, not straight-line
    // distance. With a 90-degree field of view, (0.5, 1, 10) lands 10 units ahead and 10 up.
    return position + (Right() * x + Up() * y + Forward()) * p.z;
}

Ray CameraView::ViewportPointToRay(const glm::vec2& p) const {
    const float tanHalf = std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
    const glm::vec3 local((p.x * 2.0f - 1.0f) * tanHalf * Aspect(), (p.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    const glm::vec3 dir = glm::normalize(Right() * local.x + Up() * local.y + Forward() * local.z);
    // The start uses the unnormalised vector, whose forward part is 1, so it lies on the near
    // plane even at the corners; scaling dir instead would put it on a sphere.
    return {position + (Right() * local.x + Up() * local.y + Forward()) * SafeNear(), dir};
}

glm::vec3 CameraView::ScreenToViewportPoint(const glm::vec3& s) const {
    const glm::ivec4 r = PixelRect();
    return {(s.x - static_cast<float>(r.x)) / static_cast<float>(r.z),
            (s.y - static_cast<float>(r.y)) / static_cast<float>(r.w), s.z};
}

glm::vec3 CameraView::ViewportToScreenPoint(const glm::vec3& v) const {
    const glm::ivec4 r = PixelRect();
    return {static_cast<float>(r.x) + v.x * static_cast<float>(r.z),
            static_cast<float>(r.y) + v.y * static_cast<float>(r.w), v.z};
}

Ray CameraView::ScreenPointToRay(const glm::vec2& s) const {
    const glm::vec3 v = ScreenToViewportPoint(glm::vec3(s, 0.0f));
    return ViewportPointToRay(glm::vec2(v));
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 d = world - position;
    // Signed: negative behind the camera. It is returned as z so callers can tell such points
    // apart, because their x and y come out mirrored but may still fall within 0..1.
    const float depth = glm::dot(d, Forward());
    const float tanHalf = std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
    // A point in the camera's plane has no projection; keep the numbers finite.
    const float safeDepth = std::abs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
    const float x = glm::dot(d, Right()) / (safeDepth * tanHalf * Aspect());
    const float y = glm::dot(d, Up()) / (safeDepth * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, depth};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

} // namespace engine
