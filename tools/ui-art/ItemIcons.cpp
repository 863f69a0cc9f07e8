/*
 * Turns one catalogue request into a finished picture. The request's kind fixes the canvas size
 * and picks the painter, which draws straight onto that canvas; the canvas then moves into the
 * result under the request's name. Scope and map kinds return early because they need their own
 * sizes, and the rest share one square icon canvas. No result carries a border, so none is
 * 9-sliced.
 */
#include "ItemIcons.h"

#include "IconStyle.h"

namespace uiart {

void PaintUnknownIcon(Canvas& canvas) {
    const glm::vec2 c = canvas.Center();
    PaintIcon(canvas, {{Circle(c, 48), palette::kGrey}});
    // The ring keeps its upper half and its right half, which drops just the lower left quarter
    // and leaves the hook of the question mark. On a 128 canvas the ring's centre is (64, 52), the
    // stem runs from y 68 to 76 and the dot sits at y 92.
    const Shape hook =
        Intersect(Outline(Circle(c + glm::vec2(0, -12), 16), 9),
                  Union(RoundedBox({0, 0}, {128, c.y - 12}, 0), RoundedBox({c.x, 0}, {128, 128}, 0)));
    PaintDetail(canvas,
                Union({hook, Capsule(c + glm::vec2(0, 4), c + glm::vec2(0, 12), 4.5f),
                       Circle(c + glm::vec2(0, 28), 6)}),
                palette::kWhite);
}

Picture PaintItemIcon(const IconRequest& request) {
    if (request.kind == IconKind::Scope) {
        Canvas canvas(kScopeSize, kScopeSize);
        PaintScope(canvas);
        return {request.name, std::move(canvas), std::nullopt};
    }
    if (request.kind == IconKind::MapPreview || request.kind == IconKind::MapLoading) {
        const bool preview = request.kind == IconKind::MapPreview;
        Canvas canvas(preview ? kMapPreviewWidth : kMapLoadingWidth,
                      preview ? kMapPreviewHeight : kMapLoadingHeight);
        PaintMap(canvas, request);
        return {request.name, std::move(canvas), std::nullopt};
    }
    Canvas canvas(kIconSize, kIconSize);
    switch (request.kind) {
    case IconKind::Weapon:
        PaintWeaponIcon(canvas, request);
        break;
    case IconKind::Armor:
        PaintArmorIcon(canvas, request);
        break;
    case IconKind::Skin:
    case IconKind::SkinCategory:
        PaintSkinIcon(canvas, request);
        break;
    case IconKind::Currency:
    case IconKind::CurrencyPack:
    case IconKind::Offer:
    case IconKind::RewardVideo:
        PaintCurrencyIcon(canvas, request);
        break;
    case IconKind::Mode:
        PaintModeIcon(canvas, request);
        break;
    // The scope and map kinds have already returned above; they are listed so that the switch
    // names them too.
    case IconKind::Scope:
    case IconKind::MapPreview:
    case IconKind::MapLoading:
    case IconKind::Other:
        PaintUnknownIcon(canvas);
        break;
    }
    return {request.name, std::move(canvas), std::nullopt};
}

} // namespace uiart
