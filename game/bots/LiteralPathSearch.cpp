/*
 * Finds first hops by walking paths recursively from each neighbour of the start.
 * CalculateNearestPoint() resets the shared cost bound once per pair and the arrival notes once
 * per neighbour; CalculatePathCost() reads and tightens both as it descends. BuildTable() repeats
 * this for every ordered pair.
 */
#include "game/bots/LiteralPathSearch.h"

#include <limits>

namespace game {
namespace {
constexpr float kLargest = std::numeric_limits<float>::max();
}

LiteralPathSearch::LiteralPathSearch(const WaypointGraph& graph)
    : m_graph(graph), m_visitedDistance(graph.Count(), 0.0f), m_visited(graph.Count(), 0) {}

void LiteralPathSearch::ClearVisited() {
    // Old distances may stay, as m_visitedDistance is read only where m_visited is set.
    for (int w : m_visitedList)
        m_visited[static_cast<std::size_t>(w)] = 0;
    m_visitedList.clear();
}

int LiteralPathSearch::CalculateNearestPoint(int from, int to) {
    if (from == to)
        return to;
    m_currentShortestPath = kLargest;
    int best = NextHopTable::kNone;
    float bestCost = kLargest;
    const auto& links = m_graph.links[static_cast<std::size_t>(from)];
    const auto& distances = m_graph.distances[static_cast<std::size_t>(from)];
    for (std::size_t i = 0; i < links.size(); ++i) {
        ClearVisited();
        bool found = false;
        // The bound from earlier neighbours stays: after one costs 7, walks beyond 7 are dropped,
        // and another of exactly 7 loses to the earlier neighbour.
        const float cost = CalculatePathCost(kStartDepth, links[i], to, distances[i], found);
        if (found && cost < bestCost) {
            best = links[i];
            bestCost = cost;
        }
    }
    return best;
}

float LiteralPathSearch::CalculatePathCost(int depth, int from, int to, float distance, bool& isTarget) {
    isTarget = false;
    // Link 1 arrives with depth 200 and link 200 with depth 1, so the target still counts there
    // while a 201st link is refused.
    if (depth < 1 || distance > m_currentShortestPath)
        return kLargest;
    const auto at = static_cast<std::size_t>(from);
    if (m_visited[at]) {
        // A dearer arrival stops with isTarget false, so the caller ignores the returned distance;
        // an equal one is walked again.
        if (m_visitedDistance[at] < distance)
            return distance;
        m_visitedDistance[at] = distance;
    } else {
        m_visited[at] = 1;
        m_visitedList.push_back(from);
        m_visitedDistance[at] = distance;
    }
    if (from == to) {
        m_currentShortestPath = distance;
        isTarget = true;
        return distance;
    }
    float best = kLargest;
    const auto& links = m_graph.links[at];
    const auto& distances = m_graph.distances[at];
    for (std::size_t j = 0; j < links.size(); ++j) {
        bool found = false;
        const float cost = CalculatePathCost(depth - 1, links[j], to, distance + distances[j], found);
        if (cost < best && found)
            best = cost;
    }
    isTarget = best != kLargest;
    return best;
}

NextHopTable LiteralPathSearch::BuildTable(const WaypointGraph& graph) {
    if (!graph.Problem().empty())
        return {};
    const std::size_t count = graph.Count();
    std::vector<int> entries(count * count, NextHopTable::kNone);
    LiteralPathSearch search(graph);
    for (std::size_t from = 0; from < count; ++from)
        for (std::size_t to = 0; to < count; ++to) {
            search.ClearVisited();
            entries[from * count + to] =
                search.CalculateNearestPoint(static_cast<int>(from), static_cast<int>(to));
        }
    return NextHopTable(count, std::move(entries));
}

} // namespace game
