/*
 * Keeps one list of handles per kind of pick-up and searches the list of the wanted kind from end
 * to end for the nearest available entry.
 */
#include "game/pickups/PickUpManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>
#include <limits>

namespace game {

QUARRION_REGISTER_COMPONENT(PickUpManager)

void PickUpManager::Initialize() {
    // try_emplace leaves an existing list alone, so pick-ups registered earlier are not lost.
    for (PickUpType type : {PickUpType::AMMO, PickUpType::HEALTH, PickUpType::ARMOR})
        pickupEntitiesDict.try_emplace(type);
}

void PickUpManager::RegisterPickUp(PickUpEntity& pickup) {
    auto& list = pickupEntitiesDict[pickup.pickUpType];
    const auto handle = pickup.GetHandleAs<PickUpEntity>();
    // A pick-up may register more than once; the second call under the same kind changes nothing.
    for (const auto& known : list)
        if (known == handle)
            return;
    list.push_back(handle);
}

PickUpEntity* PickUpManager::GetAnyActiveNearestPickUp(PickUpType type, glm::vec3 pos) const {
    auto it = pickupEntitiesDict.find(type);
    if (it == pickupEntitiesDict.end())
        return nullptr;
    PickUpEntity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& handle : it->second) {
        PickUpEntity* pickUp = handle.Get();
        // Handles of destroyed pick-ups stay in the list and are passed over here, as are those
        // waiting to respawn.
        if (pickUp == nullptr || !pickUp->IsAvailable())
            continue;
        const float distance = glm::distance(pickUp->GetGameObject().GetTransform().Position(), pos);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pickUp;
        }
    }
    return best;
}

} // namespace game
