// The next-hop table against the literal branch-and-bound search it replaces: the same entry for
// every pair on hand-made and random graphs, and a plain link-by-link search where paths grow past
// the 200-link limit.

#include "game/bots/NextHopTable.h"

#include "game/bots/LiteralPathSearch.h"
#include "tests/game/bots/WaypointGraphBuilder.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

using game::LiteralPathSearch;
using game::NextHopTable;
using game::WaypointGraph;
using testing_support::LineOfWaypoints;
using testing_support::Link;
using testing_support::LinkBoth;

namespace {

constexpr int kNone = NextHopTable::kNone;

// The first differing entry, or empty.
std::string Difference(const NextHopTable& fast, const NextHopTable& reference) {
    if (fast.Count() != reference.Count())
        return "tables of " + std::to_string(fast.Count()) + " and " + std::to_string(reference.Count());
    for (std::size_t from = 0; from < fast.Count(); ++from)
        for (std::size_t to = 0; to < fast.Count(); ++to)
            if (fast.Next(from, to) != reference.Next(from, to))
                return "from " + std::to_string(from) + " to " + std::to_string(to) + ": " +
                       std::to_string(fast.Next(from, to)) + " instead of " +
                       std::to_string(reference.Next(from, to));
    return {};
}

// Both tables, checked to agree.
NextHopTable BuildBoth(const WaypointGraph& graph) {
    const NextHopTable fast = NextHopTable::Build(graph);
    EXPECT_EQ(Difference(fast, LiteralPathSearch::BuildTable(graph)), "");
    return fast;
}

// The first hop of a cheapest path of at most 200 links, found the plain way: for each neighbour
// in order, the cheapest cost of every waypoint one link more per round.
NextHopTable HopLimitedReference(const WaypointGraph& graph) {
    const std::size_t n = graph.Count();
    const float largest = std::numeric_limits<float>::max();
    const float none = std::numeric_limits<float>::infinity();
    std::vector<int> entries(n * n, kNone);
    for (std::size_t from = 0; from < n; ++from) {
        std::vector<float> best(n, none);
        for (std::size_t i = 0; i < graph.links[from].size(); ++i) {
            std::vector<float> cost(n, none);
            cost[static_cast<std::size_t>(graph.links[from][i])] = graph.distances[from][i];
            for (int round = 2; round <= NextHopTable::kMaxLinks; ++round) {
                std::vector<float> next = cost;
                for (std::size_t at = 0; at < n; ++at)
                    for (std::size_t j = 0; j < graph.links[at].size() && cost[at] != none; ++j) {
                        const float c = cost[at] + graph.distances[at][j];
                        auto& target = next[static_cast<std::size_t>(graph.links[at][j])];
                        if (c < target)
                            target = c;
                    }
                cost = next;
            }
            for (std::size_t to = 0; to < n; ++to)
                if (cost[to] < largest && cost[to] < best[to]) {
                    best[to] = cost[to];
                    entries[from * n + to] = graph.links[from][i];
                }
        }
        entries[from * n + from] = static_cast<int>(from);
    }
    return NextHopTable(n, std::move(entries));
}

TEST(NextHopTable, ChainsTiesAndDeadEndsAsTheLiteralSearchFindsThem) {
    {
        SCOPED_TRACE("a chain A-B-C");
        auto g = LineOfWaypoints(3);
        LinkBoth(g, 0, 1, 1.0f);
        LinkBoth(g, 1, 2, 1.0f);
        const auto t = BuildBoth(g);
        EXPECT_EQ(t.Next(0, 2), 1);
        EXPECT_EQ(t.Next(1, 2), 2);
        EXPECT_EQ(t.Next(2, 0), 1);
        for (std::size_t w = 0; w < 3; ++w)
            EXPECT_EQ(t.Next(w, w), static_cast<int>(w));
    }
    for (bool bFirst : {true, false}) {
        SCOPED_TRACE(bFirst ? "equal routes, B listed first" : "equal routes, C listed first");
        auto g = LineOfWaypoints(4); // A 0, B 1, C 2, D 3
        Link(g, 0, bFirst ? 1 : 2, 2.0f);
        Link(g, 0, bFirst ? 2 : 1, 2.0f);
        Link(g, 1, 3, 3.0f);
        Link(g, 2, 3, 3.0f);
        EXPECT_EQ(BuildBoth(g).Next(0, 3), bFirst ? 1 : 2);
    }
    {
        SCOPED_TRACE("a cheaper route listed later wins; a waypoint without links reaches nothing");
        auto g = LineOfWaypoints(5);
        Link(g, 0, 1, 1.0f);
        Link(g, 0, 2, 1.0f);
        Link(g, 1, 3, 5.0f);
        Link(g, 2, 3, 4.5f);
        Link(g, 3, 0, 1.0f);
        const auto t = BuildBoth(g);
        EXPECT_EQ(t.Next(0, 3), 2);
        EXPECT_EQ(t.Next(1, 0), 3); // through the start's own neighbours and back
        for (std::size_t to = 0; to < 4; ++to)
            EXPECT_EQ(t.Next(4, to), kNone);
        EXPECT_EQ(t.Next(4, 4), 4);
        EXPECT_EQ(t.Next(0, 4), kNone);
    }
    {
        SCOPED_TRACE("a detour back through the start that float rounding makes as cheap");
        // 0 -> 1 -> 0 costs 2e-10, which vanishes when 1 is added: 0 -> 1 -> 0 -> 2 -> 3 sums to the
        // same 2.0f as 0 -> 2 -> 3, and neighbour 1 comes first.
        auto g = LineOfWaypoints(4);
        Link(g, 0, 1, 1e-10f);
        Link(g, 0, 2, 1.0f);
        Link(g, 1, 0, 1e-10f);
        Link(g, 2, 3, 1.0f);
        const auto t = BuildBoth(g);
        EXPECT_EQ(t.Next(0, 3), 1);
        EXPECT_EQ(t.Next(0, 2), 1);
    }
    {
        SCOPED_TRACE("costs that reach the largest float count as unreachable");
        auto g = LineOfWaypoints(3);
        Link(g, 0, 1, std::numeric_limits<float>::max() * 0.75f);
        Link(g, 1, 2, std::numeric_limits<float>::max() * 0.75f);
        const auto t = BuildBoth(g);
        EXPECT_EQ(t.Next(0, 1), 1);
        EXPECT_EQ(t.Next(0, 2), kNone);
    }
}

TEST(NextHopTable, FindsTwoHundredLinksAndNotTwoHundredAndOne) {
    auto g = LineOfWaypoints(202);
    for (int i = 0; i + 1 < 202; ++i)
        LinkBoth(g, i, i + 1, 1.0f);
    const auto t = BuildBoth(g);
    EXPECT_EQ(t.Next(0, 200), 1);
    EXPECT_EQ(t.Next(0, 201), kNone);
    EXPECT_EQ(t.Next(201, 1), 200);
    EXPECT_EQ(t.Next(201, 0), kNone);
    EXPECT_EQ(t.Next(100, 0), 99);
}

TEST(NextHopTable, TakesTheCheapestPathWithinTheLinkLimitOverACheaperLongerOne) {
    // A chain of 250 short links and one long link across: beyond 200 links only the long one counts.
    auto g = LineOfWaypoints(251);
    for (int i = 0; i + 1 < 251; ++i)
        LinkBoth(g, i, i + 1, 0.01f);
    LinkBoth(g, 0, 250, 1000.0f);
    const auto t = NextHopTable::Build(g);
    EXPECT_EQ(Difference(t, HopLimitedReference(g)), "");
    EXPECT_EQ(t.Next(0, 250), 250);
    EXPECT_EQ(t.Next(0, 200), 1);
    EXPECT_EQ(t.Next(0, 230), 250); // 20 links back from the far end, 230 along the chain
    EXPECT_EQ(t.Next(1, 250), 0);
}

// Random graphs: positions in a box, a few links per waypoint (some one-way, some doubled), with
// lengths that are the 3D distance, small whole numbers (many equal routes) or of mixed magnitude
// (sums that round differently depending on the order of adding).
WaypointGraph RandomGraph(std::mt19937& random, int count, int maxLinks) {
    auto g = LineOfWaypoints(count);
    std::uniform_real_distribution<float> coordinate(0.0f, 48.0f);
    for (auto& p : g.positions)
        p = {coordinate(random), coordinate(random), coordinate(random)};
    const int style = static_cast<int>(random() % 3);
    auto length = [&](int a, int b) {
        switch (style) {
        case 0: {
            const glm::vec3 d =
                g.positions[static_cast<std::size_t>(a)] - g.positions[static_cast<std::size_t>(b)];
            return std::max(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.001f);
        }
        case 1:
            return static_cast<float>(1 + random() % 4);
        default: {
            const float scales[] = {0.1f, 1.0f, 7.3f, 1000.0f};
            return scales[random() % 4] * (1.0f + static_cast<float>(random() % 8) * 0.125f);
        }
        }
    };
    for (int a = 0; a < count && count > 1; ++a) {
        const int links = static_cast<int>(random() % static_cast<unsigned>(maxLinks + 1));
        for (int k = 0; k < links; ++k) {
            const int b = static_cast<int>(random() % static_cast<unsigned>(count));
            if (b == a)
                continue;
            const float l = length(a, b);
            if (random() % 4 == 0)
                Link(g, a, b, l);
            else
                LinkBoth(g, a, b, l);
        }
    }
    return g;
}

TEST(NextHopTable, EqualsTheLiteralSearchOnFiveHundredRandomGraphs) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 500; ++round) {
        // Mostly small graphs (the literal search grows steeply), every 50th of 100 to 150.
        const bool large = round % 50 == 0;
        const int count = large ? 100 + static_cast<int>(random() % 51) : 1 + static_cast<int>(random() % 60);
        const int maxLinks = large ? 2 + static_cast<int>(random() % 2) : 1 + static_cast<int>(random() % 6);
        const WaypointGraph g = RandomGraph(random, count, maxLinks);
        ASSERT_EQ(g.Problem(), "");
        const NextHopTable fast = NextHopTable::Build(g, round % 2 == 0 ? 1u : 3u);
        const std::string difference = Difference(fast, LiteralPathSearch::BuildTable(g));
        ASSERT_EQ(difference, "") << "graph " << round << " of " << count << " waypoints";
    }
}

TEST(NextHopTable, EqualsALinkByLinkSearchOnLongChainsAndLadders) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> length(0.5f, 3.0f);
    for (int count : {190, 230, 301, 400}) {
        SCOPED_TRACE(count);
        auto chain = LineOfWaypoints(count);
        for (int i = 0; i + 1 < count; ++i)
            LinkBoth(chain, i, i + 1, length(random));
        EXPECT_EQ(Difference(NextHopTable::Build(chain), HopLimitedReference(chain)), "");

        // Two rails of count / 2 waypoints with a rung every fifth one, some rungs one-way.
        auto ladder = LineOfWaypoints(count);
        const int rail = count / 2;
        for (int i = 0; i + 1 < rail; ++i) {
            LinkBoth(ladder, i, i + 1, length(random));
            LinkBoth(ladder, rail + i, rail + i + 1, length(random));
        }
        for (int i = 0; i < rail; i += 5) {
            if (i % 3 == 0)
                Link(ladder, i, rail + i, length(random));
            else
                LinkBoth(ladder, i, rail + i, length(random));
        }
        EXPECT_EQ(Difference(NextHopTable::Build(ladder), HopLimitedReference(ladder)), "");
    }
}

TEST(NextHopTable, AnUnsoundGraphGivesAnEmptyTable) {
    auto g = LineOfWaypoints(2);
    Link(g, 0, 1, 0.0f);
    EXPECT_EQ(NextHopTable::Build(g).Count(), 0u);
    EXPECT_EQ(NextHopTable::Build(g).Next(0, 1), kNone);
}

} // namespace
