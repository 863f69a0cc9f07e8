#pragma once
// The bots' waypoint graph of an arena scene (one per scene, reached through Instance()); the
// waypoints are the BotWaypoint components of its child objects.
//
// When it starts, or is first asked for, it builds the next-hop table (NextHopTable) of the graph
// once; after that a route step is one lookup (GetWaypoint), the nearest waypoint one pass over
// the list and a random one a single draw. Nothing changes the graph during play.

#include "game/Scripts/Util/SceneSingleton.h"
#include "game/bots/BotWaypoint.h"
#include "game/bots/NextHopTable.h"
#include "game/bots/PointPath.h"
#include "game/bots/WaypointGraph.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class BotWaypoints : public SceneSingleton<BotWaypoints> {
public:
    bool m_isDisplayWaypoints = false; // draw the links (the waypoint display)
    std::vector<engine::Handle<BotWaypoint>> m_waypoints;
    engine::Handle<BotWaypoint> m_initPoint;   // the diagnostic walk's start ...
    engine::Handle<BotWaypoint> m_targetPoint; // ... and destination

    // Puts a graph into the scene: an object "BotWaypoints" (under `parent`, or at the root) with
    // one child "Waypoint <id>" per waypoint (`ids` empty: its index), linked as the graph says.
    // The graph must be sound.
    static engine::Handle<engine::GameObject>
    Build(const WaypointGraph& graph, const std::vector<int>& ids = {}, engine::Transform* parent = nullptr);

    // Builds the next-hop table from m_waypoints (the BotWaypoint children in hierarchy order when
    // the list is empty). A graph that cannot be searched (a link without a length) leaves no
    // table, with a warning.
    void InitWaypoints();
    bool HasTable() const { return m_table.has_value(); }

    // The next waypoint from `current` toward `target`: `current` itself when both are the same,
    // none when `target` cannot be reached, and none with a warning when there is no table or the
    // pair is not in it.
    engine::Handle<BotWaypoint> GetWaypoint(const engine::Handle<BotWaypoint>& current,
                                            const engine::Handle<BotWaypoint>& target) const;
    engine::Handle<BotWaypoint> GetWaypoint(const PointPath& path) const;
    // The waypoint nearest to `position` (3D distance; the earlier one on equal distances), none
    // when there are no waypoints.
    engine::Handle<BotWaypoint> GetNearestWP(glm::vec3 position) const;
    // A waypoint drawn uniformly from m_waypoints; none when there are none.
    engine::Handle<BotWaypoint> GetRandomWP();
    void SeedRandom(std::uint32_t seed) { m_random.seed(seed); }

    // The first hop found by the literal depth-limited search (the reference the table equals).
    engine::Handle<BotWaypoint> CalculateNearestPoint(const engine::Handle<BotWaypoint>& from,
                                                      const engine::Handle<BotWaypoint>& to);

    // Authoring: links every child waypoint to every other one the line to which meets no collider
    // (any layer) and measures the links. Needs the scene's physics; never run during play.
    void CalculateDistances();

    // The diagnostic walk from m_initPoint toward m_targetPoint through the table (at most 100
    // steps), logging each waypoint; returns the waypoints walked through, the last one included.
    std::vector<engine::Handle<BotWaypoint>> Test() const;

    std::string_view TypeName() const override { return "BotWaypoints"; }

protected:
    void Initialize() override;

private:
    int IndexOf(const engine::Handle<BotWaypoint>& waypoint) const;
    void CollectChildren();

    std::optional<NextHopTable> m_table;
    WaypointGraph m_graph; // the graph the table was built from
    std::unordered_map<engine::Handle<BotWaypoint>, int> m_index;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace game
