/*
 * Switches the view's object first and raises the event second, so listeners already see the new
 * state.
 */
#include "game/ui/BaseViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

QUARRION_REGISTER_COMPONENT(BaseViewUI)

void BaseViewUI::Show() {
    GetGameObject().SetActive(true);
    onShow.Invoke();
}

void BaseViewUI::Hide() {
    GetGameObject().SetActive(false);
    onHide.Invoke();
}

bool BaseViewUI::IsVisible() const {
    // An active view under an inactive parent counts as hidden.
    return GetGameObject().ActiveInHierarchy();
}

} // namespace game
