/*
 * Builds the lobby's touch area and spins the preview object by the tracked finger's sideways
 * movement.
 */
#include "game/touch/TouchFieldInLobby.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/touch/TouchTarget.h"

#include <glm/gtc/quaternion.hpp>

namespace game::MobileTouch {

QUARRION_REGISTER_COMPONENT(TouchFieldInLobby)

TouchFieldInLobby& TouchFieldInLobby::Build(engine::Transform& parent) {
    engine::UiImage& area = TouchTarget::MakeArea(
        parent, "TouchFieldInLobby", {{0.3f, 0.15f}, {0.7f, 0.85f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    return area.GetGameObject().AddComponent<TouchFieldInLobby>();
}

// The argument goes unused because Move has just stored the same movement, reversed, in _delta.
void TouchFieldInLobby::OnTrackedMove(glm::vec2 /*movement*/) {
    engine::GameObject* preview = character.Get();
    if (preview == nullptr)
        return;
    engine::Transform& transform = preview->GetTransform();
    // Dragging 30 pixels to the right gives a _delta.x of -30, so a turn of -30 degrees about y;
    // vertical movement is ignored.
    const glm::quat turn = glm::angleAxis(glm::radians(_delta.x), glm::vec3(0.0f, 1.0f, 0.0f));
    // The new turn multiplies from the left, so it goes about the fixed y axis even when the
    // preview itself is tilted.
    transform.SetRotation(turn * transform.Rotation());
}

void TouchFieldInLobby::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("character", character);
}

} // namespace game::MobileTouch
