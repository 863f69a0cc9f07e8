/*
 * Computes a graphic's drawn colour and declares its fields, which leave out the tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Inherited alpha scales opacity only: colour alpha 0.8, tint alpha 0.5 and inherited 0.5 give
// 0.2.
glm::vec4 Graphic::DrawColor(float inheritedAlpha) const {
    glm::vec4 c = color * tint_;
    c.a *= inheritedAlpha;
    return c;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

void Graphic::DeclareFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

} // namespace engine
