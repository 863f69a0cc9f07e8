#pragma once
// Base of everything the interface draws (UiImage, RawImage, Text): a colour, whether pointers can
// hit it (raycastTarget), and the tint a Selectable puts over it while pressed or disabled.
// The frame pass asks each active, enabled graphic to add its shapes to the batch, parents before
// children, so children draw on top.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/UiDrawContext.h"

#include <glm/vec4.hpp>

namespace engine {

class RectTransform;
class UiBatchBuilder;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Set by selectables (Button, Toggle, ...): multiplies the colour when drawn.
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 Tint() const { return tint_; }
    // The colour as drawn: colour x tint x alpha of the canvas groups above.
    glm::vec4 DrawColor(float inheritedAlpha) const;

    RectTransform* GetRectTransform() const;

    // Adds the graphic's shapes; the context gives its rectangle and placement.
    virtual void Populate(UiBatchBuilder& out, const UiDrawContext& context) = 0;
    // The size layouts and content-size fitters should give it (negative on an axis: no opinion).
    // `width` is the width it will have, for shapes whose height follows their width (wrapped text).
    virtual glm::vec2 PreferredSize(float /*width*/) { return {-1.0f, -1.0f}; }

    void DeclareFields(FieldVisitor& v) override;

private:
    glm::vec4 tint_{1.0f};
};

} // namespace engine
