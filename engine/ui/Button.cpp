/*
 * Raises onClick for pointer clicks and calls to Press through one shared interactable check.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

QUARRION_REGISTER_COMPONENT(Button)

} // namespace engine
