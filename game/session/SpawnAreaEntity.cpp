/*
 * Picks spawn points by shifting the object's position along x and z; its rotation is not used, so
 * the rectangle stays axis-aligned.
 */
#include "game/session/SpawnAreaEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/session/RoomRandom.h"

#include <cmath>

namespace game {

QUARRION_REGISTER_COMPONENT(SpawnAreaEntity)

namespace {
float Offset(float size) {
    // A size of 4 gives -2 to 2, and -4 gives the same. Zero, infinite or NaN sizes give 0 without
    // drawing a random number.
    const float half = std::isfinite(size) ? std::abs(size) * 0.5f : 0.0f;
    if (half <= 0.0f)
        return 0.0f;
    return RoomRandom::Range(-half, half);
}
} // namespace

glm::vec3 SpawnAreaEntity::GetSpawnPosition() const {
    glm::vec3 position = GetGameObject().GetTransform().Position();
    position.x += Offset(areaSizeX);
    position.y += 0.5f;
    position.z += Offset(areaSizeZ);
    return position;
}

void SpawnAreaEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("areaSizeX", areaSizeX);
    visitor.Field("areaSizeZ", areaSizeZ);
}

} // namespace game
