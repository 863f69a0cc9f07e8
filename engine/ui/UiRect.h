#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. In canvas space the
// minimum corner is the bottom-left one (y grows upwards); in screen space it is the top-left one.

#include <algorithm>
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    bool Contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
               p.y <= position.y + size.y;
    }
    bool Overlaps(const UiRect& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    static UiRect FromMinMax(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        const glm::vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo, hi - lo};
    }
    // The common part; size zero when they do not meet.
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 lo{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
        const glm::vec2 hi{std::min(Max().x, o.Max().x), std::min(Max().y, o.Max().y)};
        return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
    }
    bool operator==(const UiRect&) const = default;
};

} // namespace engine
