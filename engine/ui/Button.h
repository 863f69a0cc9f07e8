#pragma once
// A button: onClick when a pointer that went down on it is released over it while it is
// interactable. Tints its target graphic while pressed and while disabled (Selectable).

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Clicks by code, as a player would (nothing happens when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& event) override;
    std::string_view TypeName() const override { return "Button"; }
};

} // namespace engine
