#pragma once
// One waypoint of the bots' graph, a component on a scene object (its position is the object's):
// the waypoints a bot may walk to directly from here, in the order bots try them, and the 3D
// distance to each.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string_view>
#include <vector>

namespace game {

class BotWaypoint : public engine::Component {
public:
    std::vector<engine::Handle<BotWaypoint>> m_nextWaypoints;
    std::vector<float> m_distances; // parallel to m_nextWaypoints

    // Drops neighbours that no longer exist and measures the distance to each of the others.
    void CalculateDistances();

    std::string_view TypeName() const override { return "BotWaypoint"; }
};

} // namespace game
