/*
 * Answers point, team and id lookups over an arena that is already filled in and passes its grid
 * to the mesher, without changing either.
 */
#include "game/blocks/BlockArena.h"

#include "game/blocks/BlockSpace.h"

namespace game {

bool BlockArena::IsSolidAt(glm::vec3 world) const {
    return IsSolid(BlockSpace::WorldToCell(world));
}

std::optional<glm::ivec3> BlockArena::HighestSolidBelow(glm::vec3 world) const {
    glm::ivec3 cell = BlockSpace::WorldToCell(world);
    if (cell.x < 0 || cell.z < 0 || cell.x >= grid.Size().x || cell.z >= grid.Size().z || cell.y < 0)
        return std::nullopt;
    // A point above the grid starts at the top level: with 12 levels, cell y 30 is searched from
    // 11 down.
    for (cell.y = std::min(cell.y, grid.Size().y - 1); cell.y >= 0; --cell.y)
        if (IsSolid(cell))
            return cell;
    return std::nullopt;
}

// The pointers aim into spawnAreas, so adding or removing areas there can leave them dangling.
std::vector<const BlockArena::SpawnArea*> BlockArena::SpawnAreasOf(Team team) const {
    std::vector<const SpawnArea*> areas;
    for (const auto& area : spawnAreas)
        if (area.team == team)
            areas.push_back(&area);
    return areas;
}

const BlockArena::Waypoint* BlockArena::FindWaypoint(int id) const {
    for (const auto& waypoint : waypoints)
        if (waypoint.id == id)
            return &waypoint;
    return nullptr;
}

std::vector<ChunkMeshes> BlockArena::BuildChunks(const std::vector<BlockData>& blocks) const {
    return ChunkMesher(blocks).BuildAll(grid);
}

} // namespace game
