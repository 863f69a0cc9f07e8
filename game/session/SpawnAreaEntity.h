#pragma once
// A rectangle on the ground from which characters are spawned: `areaSizeX` by `areaSizeZ` metres,
// centred on the object's position. GetSpawnPosition() is the centre moved by a uniformly random
// offset within the rectangle (x drawn first, then z) and raised by 0.5.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class SpawnAreaEntity : public engine::Component {
public:
    float areaSizeX = 1.0f;
    float areaSizeZ = 1.0f;

    glm::vec3 GetSpawnPosition() const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "SpawnAreaEntity"; }
};

} // namespace game
