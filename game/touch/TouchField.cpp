/*
 * Lays the look area over the parent and turns the tracked finger's movement into rotation input
 * for the local character.
 */
#include "game/touch/TouchField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/characters/LookInput.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/touch/TouchTarget.h"

namespace game::MobileTouch {

QUARRION_REGISTER_COMPONENT(TouchField)

TouchField& TouchField::Build(engine::Transform& parent) {
    engine::UiImage& area = TouchTarget::MakeArea(
        parent, "TouchField", {{0.45f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    return area.GetGameObject().AddComponent<TouchField>();
}

void TouchField::OnTrackedMove(glm::vec2 movement) {
    TouchTarget::ResetIdleTimer();
    // The movement is added, not assigned, so several moves add up instead of the last one
    // replacing the rest. Without a character the move only restarts the idle clock.
    if (PlayerCharacterEntity* character = TouchTarget::Character())
        character->RotationInput() += LookInput::FromTouch(movement);
}

} // namespace game::MobileTouch
