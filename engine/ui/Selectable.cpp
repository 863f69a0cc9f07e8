/*
 * Tracks which pointers hold a widget down and whether one hovers over it, and turns that state
 * into a tint on its graphic. The pointer handlers repaint at once; LateUpdate runs ApplyTint
 * again, which picks up changes that come without a pointer event, such as a canvas group being
 * switched off.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void ColorBlock::DeclareFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get())
        return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (!IsInteractable())
        return;
    if (std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId) == pressedBy_.end())
        pressedBy_.push_back(event.pointerId);
    ApplyTint();
}

// Not gated on IsInteractable(): a widget switched off while held must still drop the press, or
// IsPressed() would stay true.
void Selectable::OnPointerUp(PointerEventData& event) {
    std::erase(pressedBy_, event.pointerId);
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Forgotten here so that an old press or hover does not tint the widget when it is enabled
    // again.
    pressedBy_.clear();
    hovered_ = false;
    if (Graphic* g = TargetGraphic())
        g->SetTint(glm::vec4(1.0f));
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (g == nullptr)
        return;
    if (transition != Transition::ColorTint) {
        g->SetTint(glm::vec4(1.0f));
        return;
    }
    glm::vec4 tint = colors.normalColor;
    if (!IsInteractable())
        tint = colors.disabledColor;
    else if (IsPressed())
        tint = colors.pressedColor;
    else if (hovered_)
        tint = colors.highlightedColor;
    // The multiplier scales alpha too: the default disabled colour with a multiplier of 2 gets
    // alpha 0.5 * 2 = 1.
    g->SetTint(tint * colors.colorMultiplier);
}

void Selectable::DeclareFields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("transition", transition);
    v.Field("targetGraphic", targetGraphic);
    v.Field("colors", colors);
}

} // namespace engine
