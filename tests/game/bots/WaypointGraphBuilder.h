#pragma once
// Small waypoint graphs for tests: waypoints on a line, links added one way or both ways.

#include "game/bots/WaypointGraph.h"

#include <glm/vec3.hpp>

namespace testing_support {

inline game::WaypointGraph LineOfWaypoints(int count) {
    game::WaypointGraph graph;
    for (int i = 0; i < count; ++i)
        graph.positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    graph.links.resize(static_cast<std::size_t>(count));
    graph.distances.resize(static_cast<std::size_t>(count));
    return graph;
}

inline void Link(game::WaypointGraph& graph, int from, int to, float length) {
    graph.links[static_cast<std::size_t>(from)].push_back(to);
    graph.distances[static_cast<std::size_t>(from)].push_back(length);
}

inline void LinkBoth(game::WaypointGraph& graph, int a, int b, float length) {
    Link(graph, a, b, length);
    Link(graph, b, a, length);
}

} // namespace testing_support
