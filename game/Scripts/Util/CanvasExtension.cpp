/*
 * Resizes an image to suit its parent rectangle without distorting the picture. The public sizing
 * functions differ only in the image type and in which sides limit the picture; each hands the
 * texture's size to Apply, which reads the parent's area, has Fit compute the size and writes it
 * to the image's rectangle. A missing texture travels as size zero, which Apply takes as the sign
 * to change nothing.
 */
#include "game/Scripts/Util/CanvasExtension.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

// Infinity goes through Fit's arithmetic without a special case: an infinite width never triggers
// the shrink, an infinite height always does. This needs a padding below 1, since 0 * infinity is
// NaN.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

glm::vec2 PictureSize(const std::shared_ptr<engine::Texture>& texture) {
    return texture ? glm::vec2(texture->Width(), texture->Height()) : glm::vec2(0.0f);
}

// Rounds to whole degrees first, so that 89.9997 still counts as a quarter turn; 270 counts too,
// as 270 % 180 is 90.
bool TurnedSideways(const engine::Graphic& image) {
    const float z = image.GetTransform().LocalEulerAngles().z;
    return static_cast<long>(std::lround(z)) % 180 == 90;
}

} // namespace

// Fills the height first and falls back to the width when the result is too wide. Aspect 2 in a
// 300 x 100 area without padding gives 200 x 100. Rotated, the area becomes 100 x 300: the first
// try of 600 x 300 is too wide, so the result is 100 x 50, in the picture's own axes.
glm::vec2 CanvasExtension::Fit(float aspect, glm::vec2 area, float padding, bool rotated) {
    if (rotated)
        area = {area.y, area.x};
    const float keep = 1.0f - padding;
    float h = keep * area.y;
    float w = aspect * h;
    if (w > keep * area.x) {
        w = keep * area.x;
        h = w / aspect;
    }
    return {w, h};
}

glm::vec2 CanvasExtension::Apply(engine::Graphic& image, glm::vec2 pictureSize, bool fitWidth, bool fitHeight,
                                 float padding) {
    engine::RectTransform* rect = image.GetRectTransform();
    if (rect == nullptr)
        return glm::vec2(0.0f);
    const engine::RectTransform* parent = rect->ParentRect();
    // The size check also keeps the aspect division below from dividing by zero.
    if (parent == nullptr || pictureSize.x <= 0.0f || pictureSize.y <= 0.0f)
        return rect->Rect().size;
    glm::vec2 area = parent->Rect().size;
    if (!fitWidth)
        area.x = kUnlimited;
    if (!fitHeight)
        area.y = kUnlimited;
    const glm::vec2 size = Fit(pictureSize.x / pictureSize.y, area, padding, TurnedSideways(image));
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    return rect->Rect().size;
}

glm::vec2 CanvasExtension::SizeToParent(engine::UiImage& image, float padding) {
    return Apply(image, PictureSize(image.GetTexture()), true, true, padding);
}

glm::vec2 CanvasExtension::SizeToParentHeight(engine::UiImage& image, float padding) {
    return Apply(image, PictureSize(image.GetTexture()), false, true, padding);
}

glm::vec2 CanvasExtension::SizeToParentWidth(engine::UiImage& image, float padding) {
    return Apply(image, PictureSize(image.GetTexture()), true, false, padding);
}

glm::vec2 CanvasExtension::SizeToParent(engine::RawImage& image, float padding) {
    return Apply(image, PictureSize(image.GetTexture()), true, true, padding);
}

glm::vec2 CanvasExtension::SizeToParentHeight(engine::RawImage& image, float padding) {
    return Apply(image, PictureSize(image.GetTexture()), false, true, padding);
}

} // namespace game
