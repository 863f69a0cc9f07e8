#pragma once
// Base of the widgets a player presses (Button, Toggle, Slider, InputField, Dropdown): the
// interactable switch, and a colour tint on the target graphic (its own Graphic unless one is set)
// for the normal, highlighted (the mouse over it), pressed and disabled states. A widget is interactable when
// its own switch is on, every canvas group above allows it, and it is active and enabled.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    void DeclareFields(FieldVisitor& v);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    bool IsPressed() const { return !pressedBy_.empty(); }
    bool IsHighlighted() const { return hovered_; } // the mouse is over it
    // The graphic that shows the state: targetGraphic, else a Graphic on the same object.
    Graphic* TargetGraphic() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    void DeclareFields(FieldVisitor& v) override;

protected:
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;
    void ApplyTint();

private:
    std::vector<PointerId> pressedBy_;
    bool hovered_ = false;
};

} // namespace engine
