#pragma once
// The map's registry of pick-ups by kind, and the query bots use to find the nearest one that is
// available. One per map scene (a second one removes itself). Main thread only.

#include "engine/core/Handle.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/pickups/PickUpEntity.h"

#include <glm/vec3.hpp>
#include <map>
#include <vector>

namespace game {

class PickUpManager : public SceneSingleton<PickUpManager> {
public:
    using PickUpType = PickUpEntity::PickUpType;

    std::map<PickUpType, std::vector<engine::Handle<PickUpEntity>>> pickupEntitiesDict;

    void RegisterPickUp(PickUpEntity& pickup);
    // The available pick-up of the kind nearest to `pos` (the first registered on a tie), or null.
    PickUpEntity* GetAnyActiveNearestPickUp(PickUpType type, glm::vec3 pos) const;

    std::string_view TypeName() const override { return "PickUpManager"; }

protected:
    void Initialize() override;
};

} // namespace game
