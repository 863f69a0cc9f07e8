#pragma once
// The path search as the bots' design first put it: for each neighbour of the start, a depth-first
// branch-and-bound walk (at most 200 links) that remembers the best arrival distance at each
// waypoint and the cost of the best complete path so far. It is slow (one search per ordered pair
// of waypoints) and serves as the reference the next-hop table is measured against.

#include "game/bots/NextHopTable.h"
#include "game/bots/WaypointGraph.h"

#include <vector>

namespace game {

class LiteralPathSearch {
public:
    static constexpr int kStartDepth = 200;

    // `graph` must be sound and outlive the search.
    explicit LiteralPathSearch(const WaypointGraph& graph);

    // The neighbour of `from` that starts the cheapest path found to `to` (ties to the earlier
    // neighbour), `to` when both are the same, NextHopTable::kNone when none is found.
    int CalculateNearestPoint(int from, int to);
    // The cost of the cheapest path from `from` to `to` within `depth` waypoints, `distance` being
    // the length walked to reach `from`; the largest float, with `isTarget` false, when none.
    float CalculatePathCost(int depth, int from, int to, float distance, bool& isTarget);

    // Every ordered pair, row by row.
    static NextHopTable BuildTable(const WaypointGraph& graph);

private:
    void ClearVisited();

    const WaypointGraph& m_graph;
    std::vector<float> m_visitedDistance; // best arrival distance of each waypoint in this search
    std::vector<char> m_visited;
    std::vector<int> m_visitedList;
    float m_currentShortestPath = 0.0f;
};

} // namespace game
