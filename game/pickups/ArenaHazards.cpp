/*
 * Turns the contact volumes listed in a BlockArena into game objects under one root: pick-ups
 * first, then death zones, then water zones. The registry component goes on the root before the
 * first pick-up is built, because PlacePickUp reaches it through PickUpManager::Instance() to file
 * the new pick-up under its kind. Pick-ups and zones get their trigger box from the same helper,
 * and components that need the box later are given a handle to it rather than a reference.
 */
#include "game/pickups/ArenaHazards.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/blocks/BlockArena.h"
#include "game/pickups/DeathCollider.h"
#include "game/pickups/PickUpManager.h"
#include "game/pickups/PickUpModels.h"
#include "game/pickups/TriggerWaterZone.h"

#include <fmt/format.h>

namespace game {
namespace {

// Shared by the item and its sparkle, so that the burst comes from where the item floats.
constexpr float kItemHeight = 0.6f;
constexpr glm::vec3 kTriggerSize{1.0f, 1.4f, 1.0f};

const char* KindName(PickUpEntity::PickUpType type) {
    switch (type) {
    case PickUpEntity::PickUpType::AMMO:
        return "Ammo";
    case PickUpEntity::PickUpType::HEALTH:
        return "Health";
    case PickUpEntity::PickUpType::ARMOR:
        return "Armor";
    }
    return "PickUp";
}

// The centre is relative to the object's own position. Zones sit at the middle of their box and
// pass zero; a pick-up sits at the foot of its box and passes half the height.
engine::BoxCollider& Trigger(engine::GameObject& object, glm::vec3 centre, glm::vec3 size) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(centre);
    box.SetIsTrigger(true);
    return box;
}

// Builds three objects: the parent with trigger and PickUpEntity, and two children, "Item" and
// "Effect". The item has to be a separate object because taking the pick-up deactivates it, while
// the parent must stay active to come back.
void PlacePickUp(engine::Transform& parent, const BlockArena::PickUp& spec, int number) {
    // The number in the arena data must match PickUpType: 0 ammo, 1 health, 2 armour. Another
    // value is not rejected here; it gets the name "PickUp", an empty box list and a white glow.
    const auto type = static_cast<PickUpEntity::PickUpType>(spec.type);
    auto object = engine::CreateGameObject(fmt::format("PickUp {} {}", KindName(type), number), &parent);
    object->GetTransform().SetPosition(spec.position);
    // Lifted by 1.4 * 0.5 = 0.7, so the box reaches from the pick-up's position up to 1.4 above
    // it.
    engine::BoxCollider& trigger =
        Trigger(*object, glm::vec3(0.0f, kTriggerSize.y * 0.5f, 0.0f), kTriggerSize);

    auto item = engine::CreateGameObject("Item", &object->GetTransform());
    item->GetTransform().SetLocalPosition(glm::vec3(0.0f, kItemHeight, 0.0f));
    auto& renderer = item->AddComponent<engine::MeshRenderer>();
    const std::vector<float> boxes = PickUpModels::Boxes(type);
    if (auto mesh = engine::MeshFactory::Boxes(boxes))
        renderer.SetMesh(engine::Mesh::Create(std::move(*mesh)));
    renderer.SetMaterial(engine::Material::Create(glm::vec4(1.0f), nullptr));

    auto sparkle = engine::CreateGameObject("Effect", &object->GetTransform());
    sparkle->GetTransform().SetLocalPosition(glm::vec3(0.0f, kItemHeight, 0.0f));
    auto& burst = sparkle->AddComponent<engine::ParticleSystem>();
    burst.duration = 0.6f;
    burst.maxParticles = 64;
    burst.startLifetime = {0.4f, 0.8f};
    burst.startSpeed = {1.5f, 3.0f};
    burst.startSize = {0.06f, 0.12f};
    burst.startColor = PickUpModels::Glow(type);
    // Same colour as the start but with alpha 0, so the sparks fade out without changing hue.
    burst.endColor =
        glm::vec4(PickUpModels::Glow(type).r, PickUpModels::Glow(type).g, PickUpModels::Glow(type).b, 0.0f);
    burst.bursts = {glm::vec2(0.0f, 40.0f)};
    burst.shape = engine::ParticleSystem::kSphere;
    burst.shapeRadius = 0.3f;
    burst.simulationSpace = engine::ParticleSystem::kWorld;
    burst.blend = engine::ParticleSystem::kAdditive;
    burst.gravityModifier = -0.2f;

    auto& pickUp = object->AddComponent<PickUpEntity>();
    pickUp.pickUpType = type;
    pickUp.respawnTime = spec.respawnTime;
    pickUp.item = item->GetHandle();
    pickUp.collider = trigger.GetHandleAs<engine::Collider>();
    pickUp.effect = burst.GetHandleAs<engine::ParticleSystem>();
    pickUp.takenSound = engine::ResourceRef{fmt::format("Sounds/Pickups/{}", KindName(type))};
    // Registered when it woke, before its kind was set: register it under its kind now.
    if (PickUpManager* manager = PickUpManager::Instance()) {
        // The default kind is HEALTH, so an ammo pick-up first lands in the HEALTH list. Without
        // this sweep it would stay there as well, and a search for health could return ammo.
        for (auto& [kind, list] : manager->pickupEntitiesDict)
            std::erase(list, pickUp.GetHandleAs<PickUpEntity>());
        manager->RegisterPickUp(pickUp);
    }
}

} // namespace

engine::Handle<engine::GameObject> ArenaHazards::Place(const BlockArena& arena) {
    auto root = engine::CreateGameObject("Hazards");
    engine::Transform& parent = root->GetTransform();
    root->AddComponent<PickUpManager>();

    int number = 0;
    for (const BlockArena::PickUp& spec : arena.pickUps)
        PlacePickUp(parent, spec, ++number);

    // Numbering restarts for each sort of zone, so the names run from "DeathZone 1" and again from
    // "WaterZone 1".
    number = 0;
    for (const BlockArena::Box& box : arena.deathZones) {
        auto zone = engine::CreateGameObject(fmt::format("DeathZone {}", ++number), &parent);
        zone->GetTransform().SetPosition(box.Centre());
        Trigger(*zone, glm::vec3(0.0f), box.Size());
        zone->AddComponent<DeathCollider>();
    }

    number = 0;
    for (const BlockArena::Box& box : arena.waterZones) {
        auto zone = engine::CreateGameObject(fmt::format("WaterZone {}", ++number), &parent);
        zone->GetTransform().SetPosition(box.Centre());
        engine::BoxCollider& volume = Trigger(*zone, glm::vec3(0.0f), box.Size());
        auto& water = zone->AddComponent<TriggerWaterZone>();
        water.boxColliderZone = volume.GetHandleAs<engine::BoxCollider>();
        water.triggerClip = engine::ResourceRef{"Sounds/Water/Splash"};
        water.waterEffectPrefab = engine::ResourceRef{"Prefabs/Effects/WaterSplash"};
    }
    return root;
}

} // namespace game
