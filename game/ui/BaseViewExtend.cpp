/*
 * Switches a component's whole object on or off, which affects its other components and its
 * children too.
 */
#include "game/ui/BaseViewExtend.h"

#include "engine/core/GameObject.h"

namespace game {

void BaseViewExtend::Show(engine::Component& view) {
    view.GetGameObject().SetActive(true);
}

void BaseViewExtend::Hide(engine::Component& view) {
    view.GetGameObject().SetActive(false);
}

} // namespace game
