/*
 * Measures the straight-line length of each outgoing link, in the order of the neighbour list.
 */
#include "game/bots/BotWaypoint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(BotWaypoint)

void BotWaypoint::CalculateDistances() {
    // Dead handles must go first: the loop below dereferences each entry and adds one distance per
    // neighbour.
    std::erase_if(m_nextWaypoints, [](const engine::Handle<BotWaypoint>& w) { return !w; });
    m_distances.clear();
    const glm::vec3 here = GetTransform().Position();
    for (const auto& next : m_nextWaypoints)
        m_distances.push_back(glm::distance(here, next->GetTransform().Position()));
}

} // namespace game
