#pragma once
// Authoring a waypoint graph's links from sight: every waypoint links to every other waypoint the
// line to which is clear, in list order, with the 3D distance as the link's length. Run from the
// authoring tools, never during play.

#include "game/bots/WaypointGraph.h"

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

class WaypointAuthoring {
public:
    // Whether nothing blocks the straight line from the first point to the second.
    using LineIsClear = std::function<bool(glm::vec3 from, glm::vec3 to)>;

    // Two waypoints on the same spot are not linked (a link must have a length).
    static WaypointGraph LinkBySight(const std::vector<glm::vec3>& positions, const LineIsClear& lineIsClear);
};

} // namespace game
