#include "IconStyle.h"

#include "Color.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace uiart {

Paint BodyPaint(const Canvas& canvas, Color color) {
    return VerticalGradient(Lighten(color, 0.28f), Lighten(color, -0.22f), canvas.Size().y * 0.1f,
                            canvas.Size().y * 0.9f);
}

void PaintIcon(Canvas& canvas, const std::vector<IconPart>& parts, float outline) {
    std::vector<Shape> shapes;
    for (const auto& part : parts)
        shapes.push_back(part.shape);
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

} // namespace uiart
