#include "game/weapons/DetonatorOnCollision.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/BodyPart.h"

namespace game {

QUARRION_REGISTER_COMPONENT(DetonatorOnCollision)

void DetonatorOnCollision::OnCollisionEnter(const engine::Contact& contact) {
    Touch(contact.other.Get());
}

void DetonatorOnCollision::OnTriggerEnter(const engine::Contact& contact) {
    // A trigger volume (a pick-up, water, a death zone) is no surface to go off on; a projectile
    // whose own collider is a trigger still meets solid things here.
    const auto* collider = dynamic_cast<const engine::Collider*>(contact.otherCollider.Get());
    if (collider != nullptr && collider->IsTrigger())
        return;
    Touch(contact.other.Get());
}

void DetonatorOnCollision::Touch(engine::GameObject* other) {
    if (isBlowed)
        return;
    if (other != nullptr && other->CompareTag(BodyPart::kTag))
        if (const BodyPart* part = other->GetComponent<BodyPart>())
            if (const BaseCharacterEntity* character = part->character.Get();
                character != nullptr && character->OwnerID() == ownerId)
                return; // not on its thrower
    isBlowed = true;
    // A listener may remove the listeners (and park the projectile): run a copy.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        listener();
}

} // namespace game
