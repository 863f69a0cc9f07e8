/*
 * Runs a pick-up's cycle: spin, be taken, hide, come back. A contact leads to Take, which gives
 * the character its benefit, plays the effects, hides the item and schedules its return. The
 * item's active flag is the one record of the state: IsAvailable reads it, Take clears it and the
 * delayed action sets it again, with the trigger switched along with it.
 */
#include "game/pickups/PickUpEntity.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contact.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/DamageModel.h"
#include "game/pickups/PickUpManager.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(PickUpEntity)

void PickUpEntity::Awake() {
    // Files the pick-up under the kind it has at this moment; code that changes pickUpType later
    // has to register it again.
    if (PickUpManager* manager = PickUpManager::Instance())
        manager->RegisterPickUp(*this);
}

bool PickUpEntity::IsAvailable() const {
    const engine::GameObject* shown = item.Get();
    return shown != nullptr && shown->ActiveSelf();
}

void PickUpEntity::OnTriggerEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get())
        Take(*other);
}

void PickUpEntity::Take(engine::GameObject& entering) {
    auto* character = entering.GetComponent<BaseCharacterEntity>();
    // Availability is tested here too, so a further contact that arrives after the item was hidden
    // gives nothing.
    if (character == nullptr || character->isDead || !IsAvailable())
        return;
    switch (pickUpType) {
    case PickUpType::ARMOR:
        character->CallAddArmor(character->maxArmor);
        break;
    case PickUpType::HEALTH:
        character->CallAddHealth(DamageModel::kMaxHealth);
        break;
    case PickUpType::AMMO:
        character->CallAddClipAmmo();
        break;
    }
    if (engine::ParticleSystem* burst = effect.Get())
        burst->Play();
    const float volume = SettingsManager::GetSoundVolume(0.5f);
    if (!takenSound.name.empty() && volume > 0.0f)
        engine::AudioSource::PlayClipAtPoint(engine::AudioClip::Load(takenSound.name),
                                             GetGameObject().GetTransform().Position(), volume);

    if (engine::GameObject* shown = item.Get())
        shown->SetActive(false);
    if (engine::Collider* trigger = collider.Get())
        trigger->SetEnabled(false);
    // The delayed action holds a handle instead of `this`, because the pick-up may be destroyed
    // before respawnTime has passed; Get() then gives null and nothing is touched.
    auto self = GetHandleAs<PickUpEntity>();
    CoroutineActions::ExecuteAction(respawnTime, [self] {
        PickUpEntity* pickUp = self.Get();
        if (pickUp == nullptr)
            return;
        engine::GameObject* shown = pickUp->item.Get();
        if (shown == nullptr)
            return;
        // Shown before the trigger is switched on, since Take refuses everyone while the item is
        // hidden.
        shown->SetActive(true);
        if (engine::Collider* trigger = pickUp->collider.Get())
            trigger->SetEnabled(true);
    });
}

void PickUpEntity::Update() {
    if (engine::GameObject* shown = item.Get();
        shown != nullptr && shown->ActiveSelf() && spinSpeed != 0.0f) {
        // At 90 degrees per second a frame of 1/60 s turns the item by 1.5 degrees.
        const float angle = glm::radians(spinSpeed) * engine::Time::Get().DeltaTime();
        engine::Transform& t = shown->GetTransform();
        // The new turn is multiplied on the left, so a tilted item still spins about its parent's
        // vertical axis and not its own.
        t.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
    }
}

void PickUpEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("pickUpType", pickUpType);
    visitor.Field("effect", effect);
    visitor.Field("item", item);
    visitor.Field("collider", collider);
    visitor.Field("respawnTime", respawnTime);
    visitor.Field("takenSound", takenSound);
    visitor.Field("spinSpeed", spinSpeed);
}

} // namespace game
