#pragma once
// A bot waypoint graph as plain data: waypoint i stands at positions[i]; links[i] are the waypoints a
// bot may walk to directly from it, in their authored order, and distances[i] the matching link
// lengths (entry j is the length of the link to links[i][j]). Links are one-way: a clear line
// between two waypoints is usually authored both ways.

#include <cstddef>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace game {

struct WaypointGraph {
    // Bounds on what a graph may hold (the next-hop table holds count x count entries).
    static constexpr std::size_t kMaxWaypoints = 4096;
    static constexpr std::size_t kMaxLinksPerWaypoint = 1024;

    std::vector<glm::vec3> positions;
    std::vector<std::vector<int>> links;
    std::vector<std::vector<float>> distances;

    std::size_t Count() const { return positions.size(); }

    // The first problem that keeps the graph from being searched, as one line naming the waypoint
    // ("waypoint 3: link 1 (to 7) has length 0; lengths must be finite and above 0"), or empty when
    // the graph is sound: at most kMaxWaypoints waypoints with finite positions, one link list and
    // one distance list per waypoint of the same length (at most kMaxLinksPerWaypoint), indices in
    // range and lengths finite and above 0.
    std::string Problem() const;
};

} // namespace game
