#pragma once
// A placed pick-up that restores health, armour or ammunition to the character whose capsule walks
// into its trigger, then hides for respawnTime seconds. Every peer runs the cycle from the contacts
// it sees; the restoring calls saturate, so several peers reporting one contact change nothing more.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <cstdint>

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

class PickUpEntity : public engine::Component {
public:
    enum class PickUpType : std::int32_t { AMMO = 0, HEALTH = 1, ARMOR = 2 };

    PickUpType pickUpType = PickUpType::HEALTH;
    engine::Handle<engine::ParticleSystem> effect; // played when taken
    engine::Handle<engine::GameObject> item;       // the visible item; hidden while taken
    engine::Handle<engine::Collider> collider;     // the trigger; off while taken
    float respawnTime = 15.0f;
    engine::ResourceRef takenSound;
    // Degrees per second the item turns, to catch the eye.
    float spinSpeed = 90.0f;

    // Available exactly while its item is shown.
    bool IsAvailable() const;
    // What a character's capsule entering the trigger does.
    void Take(engine::GameObject& entering);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "PickUpEntity"; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
