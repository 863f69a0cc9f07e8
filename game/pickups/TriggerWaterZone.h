#pragma once
// A water volume: anything that enters it splashes at the surface, with a sound. Water does
// nothing else to characters.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>

namespace engine {
class BoxCollider;
}

namespace game {

class TriggerWaterZone : public engine::Component {
public:
    static constexpr const char* kPoolKey = "WaterEffect";
    static constexpr float kSplashSeconds = 1.0f;

    engine::ResourceRef triggerClip;
    engine::Handle<engine::BoxCollider> boxColliderZone;
    engine::ResourceRef waterEffectPrefab;

    // The splash for something entering at `position`.
    void Splash(glm::vec3 position);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "TriggerWaterZone"; }

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
