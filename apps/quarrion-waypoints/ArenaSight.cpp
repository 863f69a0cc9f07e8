/*
 * Builds a physics world once from the opaque chunk meshes of an arena, then answers each line of
 * sight question with a ray cast between two points.
 */
#include "apps/quarrion-waypoints/ArenaSight.h"

#include "engine/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

namespace quarrion_waypoints {

ArenaSight::ArenaSight(const game::BlockArena& arena, const std::vector<game::BlockData>& blocks)
    : m_world(std::make_unique<engine::PhysicsWorld>()) {
    for (const game::ChunkMeshes& meshes : arena.BuildChunks(blocks)) {
        if (meshes.opaque.Empty())
            continue;
        engine::PhysicsWorld::ColliderDesc desc;
        desc.shape = engine::ColliderShape::Mesh(meshes.opaque);
        desc.position = meshes.origin;
        m_world->AddCollider(desc);
    }
}

// Defined here because the header only declares PhysicsWorld, and unique_ptr needs the whole type
// to delete it.
ArenaSight::~ArenaSight() = default;

bool ArenaSight::LineIsClear(glm::vec3 from, glm::vec3 to) const {
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    // Written as a negation so that a NaN length returns too; equal points never reach the
    // division.
    if (!(length > 0.0f))
        return true;
    engine::QueryFilter filter;
    filter.mask = engine::Layers::kAll;
    filter.triggers = engine::QueryTriggerInteraction::Collide;
    return !m_world->Raycast(from, line / length, length, filter).has_value();
}

} // namespace quarrion_waypoints
