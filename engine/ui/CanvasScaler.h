#pragma once
// How big a canvas unit is on the screen. ConstantPixelSize: scaleFactor screen pixels per unit.
// ScaleWithScreenSize: the canvas is laid out for referenceResolution and scaled to the screen,
// matching its width (matchWidthOrHeight 0), its height (1) or a blend between them (the blend is
// taken in log space, so 0.5 halves the difference between a wide and a tall screen fairly).

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

#include <glm/vec2.hpp>

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f; // kept for documents; sprites here are one unit per pixel

    // Screen pixels per canvas unit on a screen of that size; always positive and finite.
    float ScaleFactorFor(glm::vec2 screenSize) const;

    void DeclareFields(FieldVisitor& v) override;
    std::string_view TypeName() const override { return "CanvasScaler"; }
};

} // namespace engine
