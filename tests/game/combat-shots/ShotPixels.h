#pragma once
// Reading the fight's screenshots: which pixels changed between two pictures of the same view, the
// rectangle they cover, and how they lie along a line on the screen. Pixels are counted from the
// picture's top-left corner.

#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace combatshots {

int Luma(glm::u8vec4 p);

// The smallest rectangle holding a set of pixels; empty while none was added.
struct PixelBox {
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < minX; }
    void Add(int x, int y);
    glm::vec2 Centre() const;
    int Width() const { return Empty() ? 0 : maxX - minX + 1; }
    int Height() const { return Empty() ? 0 : maxY - minY + 1; }
    // Is the point inside, grown by `margin` pixels on every side?
    bool Holds(glm::vec2 point, float margin = 0.0f) const;
};

// The pixels of one picture that pass a test against the same pixel of another.
class PixelMask {
public:
    using Test = std::function<bool(glm::u8vec4 before, glm::u8vec4 after)>;
    PixelMask(const engine::Image& before, const engine::Image& after, const Test& test);

    bool At(int x, int y) const;
    int Count() const { return count_; }
    const PixelBox& Box() const { return box_; }
    // Set pixels within `radius` of the point.
    int CountNear(glm::vec2 point, float radius) const;
    // Is any set pixel within `radius` of the point?
    bool AnyNear(glm::vec2 point, float radius) const;
    // The share of points evenly spread over the segment from `from` to `to` (both ends included)
    // that have a set pixel within `radius`.
    double CoverageAlong(glm::vec2 from, glm::vec2 to, float radius, int samples = 40) const;
    // Set pixels farther than `radius` from every one of the segments.
    int CountOutside(const std::vector<std::pair<glm::vec2, glm::vec2>>& segments, float radius) const;
    // Every set pixel's colour in `picture`, for a test over them all.
    std::vector<glm::u8vec4> Colours(const engine::Image& picture) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> set_;
    int count_ = 0;
    PixelBox box_;
};

// The distance from a point to a segment.
float DistanceToSegment(glm::vec2 point, glm::vec2 from, glm::vec2 to);

// Tests between two pictures: any visible change; brighter by `gain` luma and at least `floor`.
PixelMask::Test Changed(int threshold = 40);
PixelMask::Test Brightened(int gain, int floor);

} // namespace combatshots
