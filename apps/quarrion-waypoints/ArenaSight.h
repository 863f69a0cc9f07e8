#pragma once
// The lines of sight of an arena: its solid blocks as static triangle meshes in a physics world of
// their own, asked with line casts against every layer.

#include "game/blocks/BlockArena.h"
#include "game/blocks/BlockData.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {
class PhysicsWorld;
}

namespace quarrion_waypoints {

class ArenaSight {
public:
    ArenaSight(const game::BlockArena& arena, const std::vector<game::BlockData>& blocks);
    ~ArenaSight();
    ArenaSight(const ArenaSight&) = delete;
    ArenaSight& operator=(const ArenaSight&) = delete;

    // Whether the straight line between the points meets no solid block.
    bool LineIsClear(glm::vec3 from, glm::vec3 to) const;

private:
    std::unique_ptr<engine::PhysicsWorld> m_world;
};

} // namespace quarrion_waypoints
