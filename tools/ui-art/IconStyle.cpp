/*
 * Turns lists of coloured shapes into icons with one common look, and fits freely drawn parts to a
 * canvas. A caller with parts in design units runs FitParts first, which rewrites the shapes in
 * canvas pixels, then PaintIcon, then PaintDetail for marks on top. Nothing is kept between calls,
 * so the result depends on the canvas and the order of the fills.
 */
#include "IconStyle.h"

#include "Color.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <iterator>
#include <utility>

namespace uiart {

// The gradient spans the canvas height, not the part's, so all parts of an icon seem lit by the
// same light.
Paint BodyPaint(const Canvas& canvas, Color color) {
    return VerticalGradient(Lighten(color, 0.28f), Lighten(color, -0.22f), canvas.Size().y * 0.1f,
                            canvas.Size().y * 0.9f);
}

void PaintIcon(Canvas& canvas, const std::vector<IconPart>& parts, float outline) {
    std::vector<Shape> shapes;
    for (const auto& part : parts)
        shapes.push_back(part.shape);
    // Shadow and ink are made from the union, so no dark line appears where parts touch. A later
    // part covers an earlier one.
    const Shape silhouette = Union(shapes);
    const float shadowOffset = canvas.Size().y / 40.0f;
    canvas.Fill(Translate(Grow(silhouette, outline), {shadowOffset, shadowOffset * 1.5f}), palette::kShadow,
                canvas.Size().y / 32.0f);
    canvas.Fill(Grow(silhouette, outline), palette::kInk);
    for (const auto& part : parts)
        canvas.Fill(part.shape, BodyPaint(canvas, part.color));
}

void PaintDetail(Canvas& canvas, const Shape& shape, Color color) {
    canvas.Fill(shape, color);
}

} // namespace uiart

namespace uiart {

Color TierColor(int tier, int tierCount) {
    static constexpr Color kTiers[] = {palette::kWood, palette::kOlive, Hex(0x3A6EA5), Hex(0x7A4BC2),
                                       palette::kGold};
    constexpr int kCount = static_cast<int>(std::size(kTiers));
    if (tierCount <= 1)
        return kTiers[0];
    // Spread the list over the tiers so the strongest item is always gold.
    const int index = tierCount >= kCount ? (tier * (kCount - 1) + (tierCount - 2)) / (tierCount - 1)
                                          : kCount - tierCount + tier;
    return kTiers[std::clamp(index, 0, kCount - 1)];
}

Shape Place(const Canvas& canvas, Shape shape, float scale, float radians) {
    const glm::vec2 center = canvas.Center();
    return Rotate(Scale(Translate(std::move(shape), center), center, scale), center, radians);
}

void FitParts(const Canvas& canvas, std::vector<IconPart>& parts, float radians, float margin) {
    std::vector<Shape> shapes;
    for (const auto& part : parts)
        shapes.push_back(part.shape);
    const Shape silhouette = Union(shapes);
    const float c = std::cos(radians), s = std::sin(radians);
    glm::vec2 low{1e9f}, high{-1e9f};
    // Measures the silhouette by testing a grid of half-unit steps. Anything beyond 100 units is
    // not seen and may end up outside the canvas.
    for (float y = -100.0f; y <= 100.0f; y += 0.5f)
        for (float x = -100.0f; x <= 100.0f; x += 0.5f)
            if (silhouette({x, y}) <= 0.0f) {
                const glm::vec2 turned{c * x - s * y, s * x + c * y};
                low = glm::min(low, turned);
                high = glm::max(high, turned);
            }
    // No sample was inside, so there is nothing to fit and the parts stay as they were.
    if (low.x > high.x)
        return;
    const glm::vec2 extent = high - low;
    const glm::vec2 room = canvas.Size() - glm::vec2(2.0f * margin);
    // The smaller ratio fits both directions without distortion: 120 by 40 units in a room of 100
    // by 100 gives 0.83. The floor of 1 avoids division by zero for a very thin shape.
    const float scale = std::min(room.x / std::max(extent.x, 1.0f), room.y / std::max(extent.y, 1.0f));
    // The middle of the turned silhouette, back in design units, goes to the canvas centre.
    const glm::vec2 middle = (low + high) * 0.5f;
    const glm::vec2 designMiddle{c * middle.x + s * middle.y, -s * middle.x + c * middle.y};
    for (auto& part : parts)
        part.shape = Place(canvas, Translate(part.shape, -designMiddle), scale, radians);
}

} // namespace uiart
