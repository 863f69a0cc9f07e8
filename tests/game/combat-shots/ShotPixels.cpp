/*
 * Compares two screenshots pixel by pixel and answers questions about where they differ. The
 * PixelMask constructor runs the test once per pixel and stores the result as a map, a count and a
 * bounding box; the later queries only read these. Changed and Brightened build the tests passed
 * to it.
 */
#include "ShotPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>

namespace combatshots {

int Luma(glm::u8vec4 p) {
    // Integer weights of 3, 6 and 1 tenths keep the result within 0 to 255: pure green gives 255 *
    // 6 / 10 = 153. Alpha is ignored.
    return (p.r * 3 + p.g * 6 + p.b) / 10;
}

void PixelBox::Add(int x, int y) {
    // The first pixel sets all four sides. Widening the empty box instead would keep its 0 corner,
    // so a lone pixel at (50, 20) would give a box from (0, 0).
    if (Empty()) {
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

glm::vec2 PixelBox::Centre() const {
    return {0.5f * static_cast<float>(minX + maxX), 0.5f * static_cast<float>(minY + maxY)};
}

bool PixelBox::Holds(glm::vec2 point, float margin) const {
    // An empty box holds no point, however large the margin.
    return !Empty() && point.x >= static_cast<float>(minX) - margin &&
           point.x <= static_cast<float>(maxX) + margin && point.y >= static_cast<float>(minY) - margin &&
           point.y <= static_cast<float>(maxY) + margin;
}

// Pictures of different sizes are compared over their common top-left part. width_ and height_ are
// declared before set_, so they are ready when its size is computed.
PixelMask::PixelMask(const engine::Image& before, const engine::Image& after, const Test& test)
    : width_(std::min(before.Width(), after.Width())), height_(std::min(before.Height(), after.Height())),
      set_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (test(before.At(x, y), after.At(x, y))) {
                set_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)] = 1;
                ++count_;
                box_.Add(x, y);
            }
}

bool PixelMask::At(int x, int y) const {
    // Points off the picture count as unset, which lets CountNear search past the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    return set_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] != 0;
}

int PixelMask::CountNear(glm::vec2 point, float radius) const {
    int n = 0;
    // Rounding the radius up makes the scanned square cover the whole circle: 2.5 scans 7 by 7
    // pixels, and the distance test then drops the corners.
    const int r = static_cast<int>(std::ceil(radius));
    const int cx = static_cast<int>(std::lround(point.x));
    const int cy = static_cast<int>(std::lround(point.y));
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (At(x, y) && glm::distance(glm::vec2(x, y), point) <= radius)
                ++n;
    return n;
}

bool PixelMask::AnyNear(glm::vec2 point, float radius) const {
    return CountNear(point, radius) > 0;
}

double PixelMask::CoverageAlong(glm::vec2 from, glm::vec2 to, float radius, int samples) const {
    // Two samples are the minimum, because the step divides by samples - 1. Five samples fall at
    // 0, 0.25, 0.5, 0.75 and 1.
    samples = std::max(samples, 2);
    int covered = 0;
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples - 1);
        covered += AnyNear(from + (to - from) * t, radius) ? 1 : 0;
    }
    return static_cast<double>(covered) / samples;
}

int PixelMask::CountOutside(const std::vector<std::pair<glm::vec2, glm::vec2>>& segments,
                            float radius) const {
    int n = 0;
    // All set pixels lie inside the box, and an empty box (0 to -1) skips the loops. With no
    // segments, every set pixel counts as outside.
    for (int y = box_.minY; y <= box_.maxY; ++y)
        for (int x = box_.minX; x <= box_.maxX; ++x) {
            if (!At(x, y))
                continue;
            const glm::vec2 p(x, y);
            const bool near = std::any_of(segments.begin(), segments.end(), [&](const auto& s) {
                return DistanceToSegment(p, s.first, s.second) <= radius;
            });
            n += near ? 0 : 1;
        }
    return n;
}

std::vector<glm::u8vec4> PixelMask::Colours(const engine::Image& picture) const {
    std::vector<glm::u8vec4> colours;
    for (int y = box_.minY; y <= box_.maxY; ++y)
        for (int x = box_.minX; x <= box_.maxX; ++x)
            if (At(x, y))
                colours.push_back(picture.At(x, y));
    return colours;
}

float DistanceToSegment(glm::vec2 point, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 along = to - from;
    const float length2 = glm::dot(along, along);
    // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
    // gives t = 1.3, cut to 1, and a distance of 5. A segment of no length is treated as its start
    // point.
    const float t = length2 > 0.0f ? std::clamp(glm::dot(point - from, along) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(point, from + along * t);
}

PixelMask::Test Changed(int threshold) {
    return [threshold](glm::u8vec4 a, glm::u8vec4 b) {
        // The sum must exceed the threshold: differences of 20, 15 and 5 make 40 and fail the
        // default.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > threshold;
    };
}

PixelMask::Test Brightened(int gain, int floor) {
    // Both conditions must hold. With gain 30 and floor 200, luma 180 to 215 passes, but 150 to
    // 190 fails on the floor despite gaining 40.
    return
        [gain, floor](glm::u8vec4 a, glm::u8vec4 b) { return Luma(b) >= floor && Luma(b) - Luma(a) >= gain; };
}

} // namespace combatshots
