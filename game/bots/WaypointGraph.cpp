/*
 * Checks a graph from the outside in and stops at the first fault: whole-list counts, then each
 * waypoint's position and list sizes, then each link. The order matters, since the indexing
 * further down rests on sizes compared earlier. An empty graph passes.
 */
#include "game/bots/WaypointGraph.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

std::string WaypointGraph::Problem() const {
    const std::size_t count = positions.size();
    if (count > kMaxWaypoints)
        return fmt::format("{} waypoints; at most {} are allowed", count, kMaxWaypoints);
    if (links.size() != count)
        return fmt::format("{} waypoints but {} link lists", count, links.size());
    if (distances.size() != count)
        return fmt::format("{} waypoints but {} distance lists", count, distances.size());
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fmt::format("waypoint {}: the position is not three finite numbers", i);
        // Must hold before the link loop, which uses one j for both lists.
        if (links[i].size() != distances[i].size())
            return fmt::format("waypoint {}: {} links but {} distances", i, links[i].size(),
                               distances[i].size());
        if (links[i].size() > kMaxLinksPerWaypoint)
            return fmt::format("waypoint {}: {} links; at most {} are allowed", i, links[i].size(),
                               kMaxLinksPerWaypoint);
        for (std::size_t j = 0; j < links[i].size(); ++j) {
            const int to = links[i][j];
            // With 8 waypoints, 0 to 7 pass while 8 and -1 are refused; LiteralPathSearch indexes
            // its arrays with these values unchecked.
            if (to < 0 || static_cast<std::size_t>(to) >= count)
                return fmt::format("waypoint {}: link {} names waypoint {}, outside 0..{}", i, j, to,
                                   static_cast<long long>(count) - 1);
            const float length = distances[i][j];
            // isfinite() also catches NaN, which would slip through the comparison with 0 alone.
            if (!std::isfinite(length) || length <= 0.0f)
                return fmt::format("waypoint {}: link {} (to {}) has length {}; lengths must be finite "
                                   "and above 0",
                                   i, j, to, length);
        }
    }
    return {};
}

} // namespace game
