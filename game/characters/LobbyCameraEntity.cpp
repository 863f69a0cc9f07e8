/*
 * Switches between the views by turning one object on or off, the arsenal's camera; the main
 * camera itself is never touched here.
 */
#include "game/characters/LobbyCameraEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LobbyCameraEntity)

void LobbyCameraEntity::EnableMainCamera() {
    // With no arsenal camera set or alive, both switches do nothing and IsArsenalCameraOn answers
    // false.
    if (engine::GameObject* camera = arsenalCamera.Get())
        camera->SetActive(false);
}

void LobbyCameraEntity::EnableArsenalCamera() {
    if (engine::GameObject* camera = arsenalCamera.Get())
        camera->SetActive(true);
}

bool LobbyCameraEntity::IsArsenalCameraOn() const {
    const engine::GameObject* camera = arsenalCamera.Get();
    return camera != nullptr && camera->ActiveSelf();
}

void LobbyCameraEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("canvas", canvas);
    visitor.Field("arsenalCamera", arsenalCamera);
}

} // namespace game
