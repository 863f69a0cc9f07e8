#pragma once
// An arena: its block grid and the objects placed in it (spawn areas, pick-ups, bot waypoints with
// their links, death and water zones, the overview camera). Read from the arena text form by
// ArenaFile. World units are blocks: cell (x, y, z) spans [x, x + 1) x [y, y + 1) x [z, z + 1).

#include "game/blocks/BlockData.h"
#include "game/blocks/BlockGrid.h"
#include "game/blocks/ChunkMesher.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct BlockArena {
    // Same values as the room's PlayerTeam.
    enum class Team : std::uint8_t { None = 0, Blue = 1, Red = 2 };
    // Same values as PickUpEntity's PickUpType.
    enum class PickUpType : std::int32_t { AMMO = 0, HEALTH = 1, ARMOR = 2 };

    struct SpawnArea {
        Team team = Team::None;
        glm::vec3 centre{0.0f}; // on the ground the characters stand on
        float sizeX = 0.0f;     // extent on the ground, centred on `centre`
        float sizeZ = 0.0f;
    };
    struct PickUp {
        PickUpType type = PickUpType::HEALTH;
        glm::vec3 position{0.0f};
        float respawnTime = 15.0f;
    };
    struct Waypoint {
        int id = 0;
        glm::vec3 position{0.0f};
        std::vector<int> links; // ids of the waypoints a bot may walk to directly
    };
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        glm::vec3 Centre() const { return (min + max) * 0.5f; }
        glm::vec3 Size() const { return max - min; }
        bool Contains(glm::vec3 p) const {
            return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
                   p.z <= max.z;
        }
    };
    struct CameraPose {
        glm::vec3 position{0.0f};
        glm::vec3 target{0.0f}; // the point the camera looks at
    };

    std::string name;
    BlockGrid grid;
    std::vector<std::string> legendTitles; // block title of each definition index used, for reports
    std::array<char, 256> legendChar{};    // by definition index: its grid character, 0 when unused
    std::array<bool, 256> solid{};         // by definition index: a solid block (characters collide)
    std::vector<SpawnArea> spawnAreas;
    std::vector<PickUp> pickUps;
    std::vector<Waypoint> waypoints;
    std::vector<Box> deathZones;
    std::vector<Box> waterZones;
    CameraPose overviewCamera;

    glm::ivec3 Size() const { return grid.Size(); }
    bool IsSolid(glm::ivec3 cell) const { return solid[grid.Get(cell)]; }
    bool IsSolidAt(glm::vec3 world) const;
    // The highest solid cell in the point's column at or below the point's own cell; none when the
    // column holds no solid block there (or the point lies outside the arena's x/z extent).
    std::optional<glm::ivec3> HighestSolidBelow(glm::vec3 world) const;

    std::vector<const SpawnArea*> SpawnAreasOf(Team team) const;
    const Waypoint* FindWaypoint(int id) const;

    // The meshes of every chunk that holds geometry.
    std::vector<ChunkMeshes> BuildChunks(const std::vector<BlockData>& blocks) const;
};

} // namespace game
