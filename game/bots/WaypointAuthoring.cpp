/*
 * Builds a graph by testing every ordered pair of positions, so a line is asked about once in each
 * direction and may come out as a one-way link.
 */
#include "game/bots/WaypointAuthoring.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

namespace game {

WaypointGraph WaypointAuthoring::LinkBySight(const std::vector<glm::vec3>& positions,
                                             const LineIsClear& lineIsClear) {
    WaypointGraph graph;
    graph.positions = positions;
    graph.links.resize(positions.size());
    graph.distances.resize(positions.size());
    for (std::size_t a = 0; a < positions.size(); ++a)
        for (std::size_t b = 0; b < positions.size(); ++b) {
            if (a == b)
                continue;
            const float length = glm::distance(positions[a], positions[b]);
            // The length comes first, so lineIsClear is not asked about coincident points; the
            // negated test also refuses a NaN length.
            if (!(length > 0.0f) || !lineIsClear(positions[a], positions[b]))
                continue;
            engine::log::Debug("bots", "WaypointAuthoring: LinkBySight() Not hit: {} -> {}", a, b);
            graph.links[a].push_back(static_cast<int>(b));
            graph.distances[a].push_back(length);
        }
    return graph;
}

} // namespace game
