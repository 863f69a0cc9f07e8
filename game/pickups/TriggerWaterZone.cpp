/*
 * Turns contacts with a water volume into splashes. OnTriggerEnter reduces the contacts of one
 * body to a single splash by remembering when each root object last caused one; Splash then finds
 * the surface height, takes an effect from the pool and plays the sound.
 */
#include "game/pickups/TriggerWaterZone.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/weapons/EffectPlayback.h"

namespace game {

QUARRION_REGISTER_COMPONENT(TriggerWaterZone)

void TriggerWaterZone::OnTriggerEnter(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr)
        return;
    // A character's capsule and each of its hit zones enter together: one splash for the body.
    engine::Transform* root = &other->GetTransform();
    // The topmost parent stands for the body, so everything below the same root shares one entry.
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    const double now = engine::Time::Get().CurrentTime();
    const auto key = root->GetGameObject().GetHandle();
    // Clears destroyed bodies and entries older than half a second, so whatever is still found
    // under the key blocks the splash. After a splash at 10.0 s, an entry at 10.3 s is ignored and
    // one at 10.6 s splashes again.
    std::erase_if(m_lastSplash,
                  [now](const auto& entry) { return !entry.first || now - entry.second > kSameBodySeconds; });
    if (auto it = m_lastSplash.find(key); it != m_lastSplash.end())
        return;
    m_lastSplash[key] = now;
    Splash(other->GetTransform().Position());
}

void TriggerWaterZone::Splash(glm::vec3 position) {
    glm::vec3 point = position;
    if (engine::BoxCollider* zone = boxColliderZone.Get()) {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
        engine::PhysicsSystem* physics = engine::PhysicsSystem::Current();
        // The surface is the top of the collider's bounds in the physics world. Without those it
        // is worked out from the box: position 2, centre 0 and height 4 give 2 + 0 + 2 = 4.
        if (physics != nullptr && physics->World().ColliderBounds(zone->WorldId(), low, high))
            point.y = high.y;
        else
            point.y = zone->GetTransform().Position().y + zone->Center().y + zone->Size().y * 0.5f;
    }
    // The quaternion is written w first, so this is no rotation.
    if (engine::GameObject* splash =
            EffectPlayback::Take(kPoolKey, waterEffectPrefab, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
        EffectPlayback::Play(*splash);
        EffectPlayback::PoolAfter(kPoolKey, *splash, kSplashSeconds);
    }
    const float volume = SettingsManager::GetSoundVolume(0.5f);
    if (volume > 0.0f && !triggerClip.name.empty())
        engine::AudioSource::PlayClipAtPoint(engine::AudioClip::Load(triggerClip.name),
                                             GetGameObject().GetTransform().Position(), volume);
}

void TriggerWaterZone::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("triggerClip", triggerClip);
    visitor.Field("boxColliderZone", boxColliderZone);
    visitor.Field("waterEffectPrefab", waterEffectPrefab);
}

} // namespace game
