#pragma once
// The one look every icon shares: a soft drop shadow, a dark outline around the whole silhouette, and
// parts filled with a gradient of their colour, lighter at the top.

#include "Canvas.h"

#include <vector>

namespace uiart {

struct IconPart {
    Shape shape;
    Color color;
};

inline constexpr float kIconOutline = 3.0f;

// Shadow and outline of the union of the parts, then each part in order.
void PaintIcon(Canvas& canvas, const std::vector<IconPart>& parts, float outline = kIconOutline);
// A detail line or spot on top (no outline of its own).
void PaintDetail(Canvas& canvas, const Shape& shape, Color color);
// Paint of one part: the colour lightened towards the top of the canvas and darkened at the bottom.
Paint BodyPaint(const Canvas& canvas, Color color);

} // namespace uiart

namespace uiart {

// Accent of an item by its place in its list (weaker first): wood, olive, blue, purple, gold.
Color TierColor(int tier, int tierCount);
// A shape drawn in design units about the origin, placed at the canvas centre, scaled and rotated.
Shape Place(const Canvas& canvas, Shape shape, float scale, float radians);
// Parts drawn in design units (anywhere within +-100 of the origin), rotated by `radians` and scaled
// to fill the canvas up to `margin` pixels from its edges (room for the outline and the shadow).
void FitParts(const Canvas& canvas, std::vector<IconPart>& parts, float radians, float margin);

} // namespace uiart
