/*
 * Turns linked waypoint objects into an index-based graph and answers route questions from a table
 * built on it. Build creates the objects from a graph, while InitWaypoints reads them back into
 * m_graph, m_index and m_table. A route query maps handles to indices, looks up the next hop and
 * maps it back through m_waypoints, so the order of that list must not change while the table is
 * in use. CalculateDistances rewrites the links on the components only; InitWaypoints has to run
 * again before routes follow them.
 */
#include "game/bots/BotWaypoints.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/bots/LiteralPathSearch.h"
#include "game/bots/WaypointAuthoring.h"

#include <glm/geometric.hpp>
#include <limits>

namespace game {

QUARRION_REGISTER_COMPONENT(BotWaypoints)

namespace {
constexpr int kMaxTestSteps = 100;

std::string_view NameOf(const engine::Handle<BotWaypoint>& waypoint) {
    return waypoint ? std::string_view(waypoint->GetGameObject().GetName()) : std::string_view("(none)");
}
} // namespace

engine::Handle<engine::GameObject>
BotWaypoints::Build(const WaypointGraph& graph, const std::vector<int>& ids, engine::Transform* parent) {
    auto root = engine::CreateGameObject("BotWaypoints", parent);
    std::vector<engine::Handle<BotWaypoint>> waypoints;
    for (std::size_t i = 0; i < graph.Count(); ++i) {
        // Missing ids fall back to the index: three waypoints with ids {10, 20} are named
        // "Waypoint 10", "Waypoint 20" and "Waypoint 2".
        const int id = i < ids.size() ? ids[i] : static_cast<int>(i);
        auto object = engine::CreateGameObject("Waypoint " + std::to_string(id), &root->GetTransform());
        object->GetTransform().SetPosition(graph.positions[i]);
        waypoints.push_back(object->AddComponent<BotWaypoint>().GetHandleAs<BotWaypoint>());
    }
    // Links need a second pass because they may point to a waypoint later in the list, which must
    // exist by then. A target out of range is skipped together with its distance, which keeps both
    // lists parallel.
    for (std::size_t i = 0; i < graph.Count() && i < graph.links.size(); ++i) {
        BotWaypoint& waypoint = *waypoints[i];
        for (std::size_t j = 0; j < graph.links[i].size() && j < graph.distances[i].size(); ++j) {
            const int to = graph.links[i][j];
            if (to < 0 || static_cast<std::size_t>(to) >= waypoints.size())
                continue;
            waypoint.m_nextWaypoints.push_back(waypoints[static_cast<std::size_t>(to)]);
            waypoint.m_distances.push_back(graph.distances[i][j]);
        }
    }
    // Its list is its children in hierarchy order, the graph's order; the table follows at once
    // when it becomes the scene's instance, or on first use.
    root->AddComponent<BotWaypoints>();
    return root;
}

void BotWaypoints::Initialize() {
    InitWaypoints();
    SetEnabled(true);
}

void BotWaypoints::CollectChildren() {
    m_waypoints.clear();
    for (BotWaypoint* waypoint : GetGameObject().GetComponentsInChildren<BotWaypoint>(true))
        m_waypoints.push_back(waypoint->GetHandleAs<BotWaypoint>());
}

void BotWaypoints::InitWaypoints() {
    // A list that is already filled keeps its order, since a waypoint's place in it is its index
    // in the graph and the table.
    if (m_waypoints.empty())
        CollectChildren();
    m_table.reset();
    m_index.clear();
    m_graph = {};
    // emplace keeps the first index of a repeated waypoint: for the list A, B, A, links to A lead
    // to 0, never to 2.
    for (std::size_t i = 0; i < m_waypoints.size(); ++i)
        if (m_waypoints[i])
            m_index.emplace(m_waypoints[i], static_cast<int>(i));
    for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
        const BotWaypoint* waypoint = m_waypoints[i].Get();
        // A dead entry still takes a slot, with a zero position and no links, so that graph index
        // i keeps matching m_waypoints[i]. It is not in m_index, so no link can lead to it.
        m_graph.positions.push_back(waypoint != nullptr ? waypoint->GetTransform().Position()
                                                        : glm::vec3(0.0f));
        auto& links = m_graph.links.emplace_back();
        auto& distances = m_graph.distances.emplace_back();
        if (waypoint == nullptr)
            continue;
        for (std::size_t j = 0; j < waypoint->m_nextWaypoints.size(); ++j) {
            const int to = IndexOf(waypoint->m_nextWaypoints[j]);
            if (to < 0 || j >= waypoint->m_distances.size()) {
                engine::log::Warning("bots",
                                     "BotWaypoints: InitWaypoints() {} links to {}, which is not a waypoint "
                                     "of {} or has no distance; the link is left out",
                                     NameOf(m_waypoints[i]), NameOf(waypoint->m_nextWaypoints[j]),
                                     GetGameObject().GetName());
                continue;
            }
            links.push_back(to);
            distances.push_back(waypoint->m_distances[j]);
        }
    }
    // The old table was reset above, so returning here leaves none and HasTable() reports false.
    if (const std::string problem = m_graph.Problem(); !problem.empty()) {
        engine::log::Warning("bots", "BotWaypoints: InitWaypoints() {}: {}; bots get no routes",
                             GetGameObject().GetName(), problem);
        return;
    }
    m_table = NextHopTable::Build(m_graph);
}

int BotWaypoints::IndexOf(const engine::Handle<BotWaypoint>& waypoint) const {
    const auto found = m_index.find(waypoint);
    // The handle itself is tested too, so a waypoint that has since gone gives -1 even while the
    // map still holds its key.
    return found != m_index.end() && waypoint ? found->second : -1;
}

engine::Handle<BotWaypoint> BotWaypoints::GetWaypoint(const engine::Handle<BotWaypoint>& current,
                                                      const engine::Handle<BotWaypoint>& target) const {
    if (!m_table) {
        engine::log::Warning("bots", "BotWaypoints: GetWaypoint() m_waypointMap is null!");
        return {};
    }
    const int from = IndexOf(current);
    const int to = IndexOf(target);
    if (from < 0 || to < 0) {
        engine::log::Warning("bots", "BotWaypoints: GetWaypoint() Could not find wp path for {} and {}!",
                             NameOf(current), NameOf(target));
        return {};
    }
    const int next = m_table->Next(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    return next == NextHopTable::kNone ? engine::Handle<BotWaypoint>{}
                                       : m_waypoints[static_cast<std::size_t>(next)];
}

engine::Handle<BotWaypoint> BotWaypoints::GetWaypoint(const PointPath& path) const {
    const auto component = [](const engine::Handle<engine::GameObject>& object) {
        BotWaypoint* waypoint = object ? object->GetComponent<BotWaypoint>() : nullptr;
        return waypoint != nullptr ? waypoint->GetHandleAs<BotWaypoint>() : engine::Handle<BotWaypoint>{};
    };
    return GetWaypoint(component(path.m_from), component(path.m_to));
}

engine::Handle<BotWaypoint> BotWaypoints::GetNearestWP(glm::vec3 position) const {
    engine::Handle<BotWaypoint> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& waypoint : m_waypoints) {
        if (!waypoint)
            continue;
        const float distance = glm::distance(position, waypoint->GetTransform().Position());
        // The strict comparison keeps the earlier of two equally near waypoints. The second test
        // accepts the first live one even if its distance is infinite or not a number, so any live
        // waypoint guarantees a result.
        if (distance < best || !nearest) {
            best = distance;
            nearest = waypoint;
        }
    }
    return nearest;
}

engine::Handle<BotWaypoint> BotWaypoints::GetRandomWP() {
    if (m_waypoints.empty())
        return {};
    // Both ends of the distribution are inclusive, hence size - 1. The empty list has to be
    // handled before this, as the subtraction would wrap around.
    std::uniform_int_distribution<std::size_t> index(0, m_waypoints.size() - 1);
    return m_waypoints[index(m_random)];
}

engine::Handle<BotWaypoint> BotWaypoints::CalculateNearestPoint(const engine::Handle<BotWaypoint>& from,
                                                                const engine::Handle<BotWaypoint>& to) {
    const int a = IndexOf(from);
    const int b = IndexOf(to);
    // This search reads m_graph and not the table. Before InitWaypoints has run, the index is
    // empty and both lookups give -1, so the result is none.
    if (a < 0 || b < 0 || !m_graph.Problem().empty())
        return {};
    LiteralPathSearch search(m_graph);
    const int next = search.CalculateNearestPoint(a, b);
    return next == NextHopTable::kNone ? engine::Handle<BotWaypoint>{}
                                       : m_waypoints[static_cast<std::size_t>(next)];
}

void BotWaypoints::CalculateDistances() {
    CollectChildren();
    std::vector<glm::vec3> positions;
    for (const auto& waypoint : m_waypoints)
        positions.push_back(waypoint->GetTransform().Position());
    // Positions are passed in the order of m_waypoints, so the link indices that come back can be
    // used on that list directly. Two points see each other when the line cast reports no hit.
    const WaypointGraph graph = WaypointAuthoring::LinkBySight(positions, [](glm::vec3 from, glm::vec3 to) {
        return !engine::Physics::Linecast(from, to, engine::Layers::kAll);
    });
    for (std::size_t i = 0; i < m_waypoints.size(); ++i) {
        BotWaypoint& waypoint = *m_waypoints[i];
        waypoint.m_nextWaypoints.clear();
        for (int to : graph.links[i])
            waypoint.m_nextWaypoints.push_back(m_waypoints[static_cast<std::size_t>(to)]);
        // Measuring comes after the new neighbours are in place, because it rebuilds the distance
        // list from them.
        waypoint.CalculateDistances();
    }
}

std::vector<engine::Handle<BotWaypoint>> BotWaypoints::Test() const {
    std::vector<engine::Handle<BotWaypoint>> walked;
    engine::Handle<BotWaypoint> at = m_initPoint;
    // The step limit ends a walk that does not arrive. For a route A, B, C the loop records A and
    // B and the code after it adds C; without a route the last entry is an empty handle, logged as
    // "(none)".
    for (int step = 0; at && !(at == m_targetPoint) && step < kMaxTestSteps; ++step) {
        engine::log::Info("bots", "BotWaypoints: Test() {}", NameOf(at));
        walked.push_back(at);
        at = GetWaypoint(at, m_targetPoint);
    }
    engine::log::Info("bots", "BotWaypoints: Test() {}", NameOf(at));
    walked.push_back(at);
    return walked;
}

} // namespace game
