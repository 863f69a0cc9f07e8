#pragma once
// Shapes as signed distance functions in pixels (negative inside), so every edge can be antialiased
// and outlines, shadows and glows come from the same shape.

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace uiart {

using Shape = std::function<float(glm::vec2)>;

Shape Circle(glm::vec2 center, float radius);
// A rectangle from `min` to `max` with corners rounded by `radius`.
Shape RoundedBox(glm::vec2 min, glm::vec2 max, float radius);
// A rounded rectangle with its own radius per corner (top-left, top-right, bottom-right, bottom-left).
Shape RoundedBox(glm::vec2 min, glm::vec2 max, float topLeft, float topRight, float bottomRight,
                 float bottomLeft);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// Any simple polygon (convex or not), points in order.
Shape Polygon(std::vector<glm::vec2> points);
Shape Ellipse(glm::vec2 center, glm::vec2 radii);
// A regular star with `points` tips.
Shape Star(glm::vec2 center, float outerRadius, float innerRadius, int points, float rotation = 0.0f);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// The shape grown (positive) or shrunk (negative) by `amount` pixels.
Shape Grow(Shape shape, float amount);
// A band `width` wide centred on the shape's edge.
Shape Outline(Shape shape, float width);
Shape Translate(Shape shape, glm::vec2 offset);
// Rotated by `radians` (clockwise on screen, y down) about `pivot`.
Shape Rotate(Shape shape, glm::vec2 pivot, float radians);
// Scaled about `pivot` (distances scale too).
Shape Scale(Shape shape, glm::vec2 pivot, float factor);

} // namespace uiart
