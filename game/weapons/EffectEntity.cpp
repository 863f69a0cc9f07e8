/*
 * Schedules the destruction of its own object from Start, after the lifeTime that DeclareFields
 * hands to the visitor.
 */
#include "game/weapons/EffectEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Util/CoroutineActions.h"

namespace game {

QUARRION_REGISTER_COMPONENT(EffectEntity)

void EffectEntity::Start() {
    // A handle, since the object may be gone before the delay ends.
    auto handle = GetGameObject().GetHandle();
    CoroutineActions::ExecuteAction(lifeTime, [handle] {
        if (engine::GameObject* object = handle.Get())
            engine::Destroy(*object);
    });
}

void EffectEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("lifeTime", lifeTime);
}

} // namespace game
