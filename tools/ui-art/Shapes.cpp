/*
 * Builds shapes as closures that take a point and return its signed distance to the edge. The
 * basic shapes compute it from captured numbers, while the combining functions capture other
 * shapes and call them again for every sampled point. To move, turn or scale a shape, the sample
 * point is mapped back into the shape's own frame, so the captured shape stays unchanged. Star
 * only lays out corners and leaves the distance to Polygon.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

namespace uiart {

Shape Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius) {
    return RoundedBox(min, max, radius, radius, radius, radius);
}

Shape RoundedBox(glm::vec2 min, glm::vec2 max, float topLeft, float topRight, float bottomRight,
                 float bottomLeft) {
    const glm::vec2 center = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    return [=](glm::vec2 p) {
        const glm::vec2 q0 = p - center;
        // With y running down, a negative y picks one of the top corners.
        float r = q0.x < 0 ? (q0.y < 0 ? topLeft : bottomLeft) : (q0.y < 0 ? topRight : bottomRight);
        // Half a side is the largest radius that fits, so a 92 by 32 box asked for 28 gets 16.
        r = std::min({r, half.x, half.y});
        const glm::vec2 q = glm::abs(q0) - half + glm::vec2(r);
        // The length measures outside the box; the min term gives the depth inside, where the
        // length is zero.
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // If a and b coincide, the division is skipped and the capsule becomes a circle around a.
        const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - radius;
    };
}

Shape Polygon(std::vector<glm::vec2> points) {
    return [pts = std::move(points)](glm::vec2 p) {
        // Fewer than three points enclose nothing, so every sample counts as far outside.
        if (pts.size() < 3)
            return std::numeric_limits<float>::max();
        float d = glm::dot(p - pts[0], p - pts[0]);
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2 e = pts[j] - pts[i];
            const glm::vec2 w = p - pts[i];
            const float len2 = glm::dot(e, e);
            const glm::vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
            d = std::min(d, glm::dot(b, b));
            // Even-odd crossing test. A level edge fails the first comparison, which also keeps
            // the division away from a zero height.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d);
    };
}

Shape Ellipse(glm::vec2 center, glm::vec2 radii) {
    // Not an exact distance, but close enough near the edge for antialiasing.
    return [=](glm::vec2 p) {
        const glm::vec2 q = (p - center) / radii;
        const float k = glm::length(q);
        if (k == 0.0f)
            return -std::min(radii.x, radii.y);
        // Dividing k - 1 by the length of k's gradient gives pixels: with both radii 10 and a
        // point 20 from the centre, k is 2, the gradient 0.1 and the result 10.
        const glm::vec2 grad = q / (radii * k);
        return (k - 1.0f) / std::max(glm::length(grad), 1e-4f);
    };
}

Shape Star(glm::vec2 center, float outerRadius, float innerRadius, int points, float rotation) {
    std::vector<glm::vec2> corners;
    const float pi = 3.14159265f;
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip at the top; five tips make ten corners 36
        // degrees apart.
        const float angle = rotation - pi / 2 + static_cast<float>(i) * pi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        corners.push_back(center + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return Polygon(std::move(corners));
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape Union(std::vector<Shape> shapes) {
    return [s = std::move(shapes)](glm::vec2 p) {
        float d = std::numeric_limits<float>::max();
        for (const auto& shape : s)
            d = std::min(d, shape(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    return [a = std::move(from), b = std::move(cut)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape shape, float amount) {
    return [s = std::move(shape), amount](glm::vec2 p) { return s(p) - amount; };
}

Shape Outline(Shape shape, float width) {
    return [s = std::move(shape), half = width * 0.5f](glm::vec2 p) { return std::abs(s(p)) - half; };
}

Shape Translate(Shape shape, glm::vec2 offset) {
    return [s = std::move(shape), offset](glm::vec2 p) { return s(p - offset); };
}

Shape Rotate(Shape shape, glm::vec2 pivot, float radians) {
    const float c = std::cos(-radians), si = std::sin(-radians);
    return [s = std::move(shape), pivot, c, si](glm::vec2 p) {
        const glm::vec2 q = p - pivot;
        return s(pivot + glm::vec2(c * q.x - si * q.y, si * q.x + c * q.y));
    };
}

Shape Scale(Shape shape, glm::vec2 pivot, float factor) {
    return [s = std::move(shape), pivot, factor](glm::vec2 p) {
        // Dividing the point enlarges the shape, and the result must be multiplied back to stay in
        // pixels: at factor 2, a distance of 3 returns as 6. The factor must be positive.
        return s(pivot + (p - pivot) / factor) * factor;
    };
}

} // namespace uiart
