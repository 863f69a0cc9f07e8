/*
 * Turns a screen size and the chosen mode into one positive, finite scale factor.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinScale = 1e-3f;
constexpr float kMaxScale = 1e3f;
// Zero, negative and non-finite scales become 1; the rest are held between 0.001 and 1000.
float Sane(float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f)
        return 1.0f;
    return std::clamp(scale, kMinScale, kMaxScale);
}
} // namespace

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return Sane(scaleFactor);
    // The logarithms below need positive ratios, so an empty screen or reference size falls back
    // to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // With reference 800x600, screen 1600x600 and match 0.5, the logs are 1 and 0, the blend is
    // 0.5 and the scale about 1.41.
    return Sane(std::exp2(logWidth + (logHeight - logWidth) * match));
}

void CanvasScaler::DeclareFields(FieldVisitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

QUARRION_REGISTER_COMPONENT(CanvasScaler)

} // namespace engine
