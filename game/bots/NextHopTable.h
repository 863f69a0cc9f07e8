#pragma once
// The next-hop table of a waypoint graph: for every ordered pair of waypoints (from, to) the
// neighbour of `from` that starts a cheapest path to `to`, or none when `to` cannot be reached.
//
// A path's cost is the sum of its link lengths as 32-bit floats, added in path order from `from`
// (((d1 + d2) + d3) + ...). Among neighbours whose paths are equally cheap the one earlier in
// `from`'s link list wins; paths may run through any waypoint, `from` included. Paths are limited to
// 200 links: a waypoint farther away counts as unreachable. A cost that reaches the largest float
// counts as unreachable too. Entry (w, w) is w itself.
//
// Build() runs one search per start waypoint instead of one per pair: a shortest-path search whose
// labels are (cost, first hop) pairs gives every waypoint's cheapest cost and the earliest first
// hop along the cheapest paths it follows. Rounding can make a path through an earlier hop that
// is dearer on the way exactly as cheap further on, so every path that comes within a bound of
// rounding error of a waypoint's cheapest cost through an earlier hop is followed as well; a
// path further above can never come level within 200 links. A start whose answers need paths of
// more than 200 links is searched again link by link (200 rounds).

#include "game/bots/WaypointGraph.h"

#include <cstddef>
#include <vector>

namespace game {

class NextHopTable {
public:
    static constexpr int kNone = -1;
    static constexpr int kMaxLinks = 200;

    NextHopTable() = default;
    // `entries` holds count x count waypoint indices, row by row (from major).
    NextHopTable(std::size_t count, std::vector<int> entries);

    static constexpr unsigned kMaxThreads = 4;

    // The graph must be sound (WaypointGraph::Problem() empty); an unsound graph gives an empty
    // table. Rows are searched on `threads` threads (0: one for fewer than 256 waypoints, else as
    // many as the machine has, at most kMaxThreads); the table is the same for any number.
    static NextHopTable Build(const WaypointGraph& graph, unsigned threads = 0);

    std::size_t Count() const { return m_count; }
    // The next waypoint from `from` toward `to`; kNone when unreachable or out of range.
    int Next(std::size_t from, std::size_t to) const {
        return from < m_count && to < m_count ? m_entries[from * m_count + to] : kNone;
    }
    const std::vector<int>& Entries() const { return m_entries; }

    bool operator==(const NextHopTable& other) const = default;

private:
    std::size_t m_count = 0;
    std::vector<int> m_entries;
};

} // namespace game
