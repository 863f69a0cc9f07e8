// The scene's waypoint graph as the bots use it: the singleton, route steps through the table,
// the nearest and random waypoints, the diagnostic walk, the warnings, and authoring links by line
// casts in a scene with a wall.

#include "game/bots/BotWaypoints.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/game/Util/LogCapture.h"
#include "tests/game/bots/WaypointGraphBuilder.h"

#include <gtest/gtest.h>
#include <set>

using engine::Handle;
using game::BotWaypoint;
using game::BotWaypoints;
using game::WaypointGraph;

namespace {

// Gives each test its own engine and an empty scene; the test then builds the graph it needs and
// keeps the root object in `root`.
class WaypointScene : public ::testing::Test {
protected:
    // Waypoints 0-1-2-3 in a chain along x (both ways, 1 apart) and 4 off to the side, linked to
    // nothing and by nothing.
    void BuildChain() {
        WaypointGraph g = testing_support::LineOfWaypoints(5);
        for (int i = 0; i < 3; ++i)
            testing_support::LinkBoth(g, i, i + 1, 1.0f);
        g.positions[4] = {0.0f, 0.0f, 5.0f};
        // The second argument holds the ids, which differ from the list positions on purpose:
        // position 3 has id 13.
        root = BotWaypoints::Build(g, {10, 11, 12, 13, 14});
    }
    // Takes a position in the list, not an id, and throws when it is out of range.
    Handle<BotWaypoint> W(std::size_t i) const {
        return root->GetComponent<BotWaypoints>()->m_waypoints.at(i);
    }

    // Declared before `root`, so it is constructed first and destroyed last.
    engine::Engine engine;
    Handle<engine::GameObject> root;
};

TEST_F(WaypointScene, RouteStepsComeFromTheTableBuiltOnFirstUse) {
    BuildChain();
    BotWaypoints* waypoints = BotWaypoints::Instance();
    ASSERT_NE(waypoints, nullptr);
    ASSERT_TRUE(waypoints->HasTable());
    EXPECT_EQ(W(3)->GetGameObject().GetName(), "Waypoint 13");
    EXPECT_EQ(W(3)->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 0.0f));
    // The answer is the next waypoint to walk to, not the whole route: from 0 to 3 it is 1, and
    // from 2 it is 3 itself. A waypoint asked for itself returns itself, and an unreachable one
    // gives an empty handle.
    EXPECT_EQ(waypoints->GetWaypoint(W(0), W(3)), W(1));
    EXPECT_EQ(waypoints->GetWaypoint(W(2), W(3)), W(3));
    EXPECT_EQ(waypoints->GetWaypoint(W(3), W(0)), W(2));
    EXPECT_EQ(waypoints->GetWaypoint(W(2), W(2)), W(2));
    EXPECT_FALSE(waypoints->GetWaypoint(W(0), W(4)));
    EXPECT_FALSE(waypoints->GetWaypoint(W(4), W(0)));
    EXPECT_EQ(waypoints->GetWaypoint(
                  game::PointPath{W(1)->GetGameObject().GetHandle(), W(3)->GetGameObject().GetHandle()}),
              W(2));
    // All 25 pairs are compared, including a waypoint with itself and the pairs with the unlinked
    // 4, so the table and the direct calculation must agree on empty answers too.
    for (std::size_t a = 0; a < 5; ++a)
        for (std::size_t b = 0; b < 5; ++b)
            EXPECT_EQ(waypoints->GetWaypoint(W(a), W(b)), waypoints->CalculateNearestPoint(W(a), W(b)))
                << a << b;

    // The walk starts at m_initPoint and takes one route step after another until it arrives or
    // gets an empty handle, which it still records.
    waypoints->m_initPoint = W(0);
    waypoints->m_targetPoint = W(3);
    EXPECT_EQ(waypoints->Test(), (std::vector<Handle<BotWaypoint>>{W(0), W(1), W(2), W(3)}));
    waypoints->m_targetPoint = W(4); // unreachable: the walk ends on none
    EXPECT_EQ(waypoints->Test(), (std::vector<Handle<BotWaypoint>>{W(0), {}}));
}

TEST_F(WaypointScene, NearestAndRandomWaypoints) {
    BuildChain();
    BotWaypoints* waypoints = BotWaypoints::Instance();
    // Height counts as well: waypoint 3 is about 1.005 away and waypoint 2 about 1.345.
    EXPECT_EQ(waypoints->GetNearestWP({2.9f, 1.0f, 0.0f}), W(3));
    EXPECT_EQ(waypoints->GetNearestWP({1.5f, 0.0f, 0.0f}), W(1)); // as near to 1 as to 2
    EXPECT_EQ(waypoints->GetNearestWP({0.0f, 0.0f, 4.0f}), W(4));
    // A fixed seed makes the draws repeatable. With 200 even draws from 5, missing one of them is
    // practically impossible.
    waypoints->SeedRandom(3);
    std::set<std::uint32_t> drawn;
    for (int i = 0; i < 200; ++i) {
        const auto w = waypoints->GetRandomWP();
        ASSERT_TRUE(w);
        drawn.insert(w.Id().index);
    }
    EXPECT_EQ(drawn.size(), 5u);

    auto emptyRoot = engine::CreateGameObject("Empty");
    auto& empty = emptyRoot->AddComponent<BotWaypoints>(); // a duplicate: destroys itself
    // This component has no waypoints, so both queries must cope with an empty list and return an
    // empty handle.
    empty.InitWaypoints();
    EXPECT_FALSE(empty.GetNearestWP({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(empty.GetRandomWP());
}

TEST_F(WaypointScene, WarnsAboutAMissingTableOrPairAndADuplicate) {
    // Must exist before Build, which already logs the warning about the bad link.
    utiltest::LogCapture log;
    WaypointGraph broken = testing_support::LineOfWaypoints(2);
    testing_support::Link(broken, 0, 1, 0.0f); // a link without a length: no table
    root = BotWaypoints::Build(broken);
    BotWaypoints* waypoints = BotWaypoints::Instance();
    ASSERT_NE(waypoints, nullptr);
    EXPECT_TRUE(log.Contains("waypoint 0: link 0 (to 1) has length 0"));
    EXPECT_FALSE(waypoints->HasTable());
    EXPECT_FALSE(waypoints->GetWaypoint(W(0), W(1)));
    EXPECT_TRUE(log.Contains("m_waypointMap is null!"));

    auto other = engine::CreateGameObject("Stray");
    auto& stray = other->AddComponent<BotWaypoint>();
    // Lengths pair up with links by position, so the single link 0 to 1 needs exactly one entry.
    W(0)->m_distances = {1.0f};
    // The new length takes effect when the table is built again here; until then the lookups keep
    // failing.
    waypoints->InitWaypoints();
    ASSERT_TRUE(waypoints->HasTable());
    // Stray exists before the rebuild but is not among this component's waypoints, so the lookup
    // finds no pair and names both in the warning.
    EXPECT_FALSE(waypoints->GetWaypoint(W(0), stray.GetHandleAs<BotWaypoint>()));
    EXPECT_TRUE(log.Contains("Could not find wp path for Waypoint 0 and Stray!"));

    auto second = engine::CreateGameObject("Second Waypoints");
    second->AddComponent<BotWaypoints>();
    EXPECT_TRUE(log.Contains("Destroying Second Waypoints, caused by one singleton instance"));
    EXPECT_EQ(BotWaypoints::Instance(), waypoints);
}

TEST_F(WaypointScene, AuthoringLinksEveryWaypointItSeesAndMeasuresTheLinks) {
    engine::PhysicsSystem physics(engine);
    // 0 at the origin, 1 behind a wall along +z, 2 off to the side, 3 on the same spot as 2.
    auto wall = engine::CreateGameObject("Wall");
    // The wall fills x from -1 to 1 and z from 1.75 to 2.25, cutting the straight line from 0 to
    // 1. The line from 1 to 2 passes it at x = 1.31 to 1.69, clear of its end.
    wall->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    wall->AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 0.5f});
    WaypointGraph g = testing_support::LineOfWaypoints(4);
    g.positions = {{0, 0, 0}, {0, 0, 4}, {3, 0, 0}, {3, 0, 0}};
    testing_support::LinkBoth(g, 0, 1, 4.0f); // stale links are replaced
    root = BotWaypoints::Build(g);
    engine.Frame(0.02);
    BotWaypoints& waypoints = *root->GetComponent<BotWaypoints>();
    waypoints.CalculateDistances();
    ASSERT_EQ(waypoints.m_waypoints.size(), 4u);
    EXPECT_EQ(W(0)->m_nextWaypoints, (std::vector<Handle<BotWaypoint>>{W(2), W(3)}));
    EXPECT_EQ(W(0)->m_distances, (std::vector<float>{3.0f, 3.0f}));
    EXPECT_EQ(W(1)->m_nextWaypoints, (std::vector<Handle<BotWaypoint>>{W(2), W(3)}));
    // From (0, 0, 4) to (3, 0, 0) is the root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(W(1)->m_distances[0], 5.0f);
    // A link between 2 and 3 would have length 0, and a single such link leaves the whole graph
    // without a table.
    EXPECT_EQ(W(2)->m_nextWaypoints, (std::vector<Handle<BotWaypoint>>{W(0), W(1)})); // not 3, on its spot
    // Authoring changes the links, so the table has to be built again from them. With the wall
    // between, 0 reaches 1 through 2 or 3 at 3 + 5 = 8 each, and the tie goes to 2, which is
    // listed first.
    waypoints.InitWaypoints();
    EXPECT_EQ(waypoints.GetWaypoint(W(0), W(1)), W(2));
}

} // namespace
