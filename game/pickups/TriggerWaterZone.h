#pragma once
// A water volume: anything that enters it splashes at the surface, with a sound. Water does
// nothing else to characters.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <glm/vec3.hpp>
#include <unordered_map>

namespace engine {
class BoxCollider;
}

namespace game {

class TriggerWaterZone : public engine::Component {
public:
    static constexpr const char* kPoolKey = "WaterEffect";
    static constexpr float kSplashSeconds = 1.0f;
    // A body entering with all its parts at once splashes once.
    static constexpr double kSameBodySeconds = 0.5;

    engine::ResourceRef triggerClip;
    engine::Handle<engine::BoxCollider> boxColliderZone;
    engine::ResourceRef waterEffectPrefab;

    // The splash for something entering at `position`.
    void Splash(glm::vec3 position);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "TriggerWaterZone"; }

protected:
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    std::unordered_map<engine::Handle<engine::GameObject>, double>
        m_lastSplash; // by the entering body's root
};

} // namespace game
