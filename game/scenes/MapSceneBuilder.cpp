/*
 * Turns a map scene name into a playable match room. Arena() parses an arena once and shares it
 * read-only through a static cache; Build() takes that data and creates the blocks, hazards, spawn
 * area objects and camera, then the room object that receives the spawn handles and the overview
 * pose. The room comes after the spawn areas and the pose because its RoomSceneManager is filled
 * from them. Build() gives up when the arena does not load or when no RoomSceneManager can be
 * obtained.
 */
#include "game/scenes/MapSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/hud/PlayerUI.h"
#include "game/pickups/ArenaHazards.h"
#include "game/session/ArenaHolder.h"
#include "game/session/RoomSceneManager.h"
#include "game/session/SpawnAreaEntity.h"
#include "game/weapons/CombatQueries.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <map>

namespace game {
namespace {

// The map is created on first use and handed out by reference, so Arena() and ClearCache() work on
// the same instance.
std::map<std::string, std::shared_ptr<const LoadedArena>>& Cache() {
    static std::map<std::string, std::shared_ptr<const LoadedArena>> cache;
    return cache;
}

// None leaves the switch and shares the "All" label, matching Build(), which puts areas of neither
// red nor blue into the common list.
const char* TeamName(BlockArena::Team team) {
    switch (team) {
    case BlockArena::Team::Blue:
        return "Blue";
    case BlockArena::Team::Red:
        return "Red";
    case BlockArena::Team::None:
        break;
    }
    return "All";
}

// Target and position closer than 1e-4 give no usable direction, so the identity rotation is
// returned instead of normalising a near-zero vector. Example: from (0, 10, 0) towards (0, 0, 10),
// the normalised direction is about (0, -0.71, 0.71), giving yaw 0 and pitch +45, so a positive
// pitch looks down.
glm::quat LookRotation(const BlockArena::CameraPose& pose) {
    const glm::vec3 forward = pose.target - pose.position;
    if (glm::length(forward) < 1e-4f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // +Z forward, +Y up (the engine's convention): the rotation that turns +Z onto `forward`.
    const glm::vec3 f = glm::normalize(forward);
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    // The clamp keeps a rounding overshoot past 1 from making asin return NaN when the camera
    // looks straight up or down.
    const float pitch = glm::degrees(-std::asin(glm::clamp(f.y, -1.0f, 1.0f)));
    return engine::Transform::EulerToQuat(glm::vec3(pitch, yaw, 0.0f));
}

} // namespace

// Only successful loads are stored, so a name that failed is tried again on the next call. The key
// is the requested scene name, not the file behind it.
std::shared_ptr<const LoadedArena> MapSceneBuilder::Arena(const std::string& sceneName, std::string* error) {
    auto it = Cache().find(sceneName);
    if (it != Cache().end())
        return it->second;
    std::string why;
    auto loaded = ArenaSceneBuilder::Load(sceneName, why);
    if (!loaded) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    }
    auto shared = std::make_shared<const LoadedArena>(std::move(*loaded));
    Cache()[sceneName] = shared;
    return shared;
}

// Drops only the cache's references; an arena still held by an ArenaHolder stays alive until that
// holder lets go.
void MapSceneBuilder::ClearCache() {
    Cache().clear();
}

bool MapSceneBuilder::Build(engine::Scene& scene, const std::string& sceneName) {
    (void)scene; // objects go to the scene being built
    std::string error;
    auto arena = Arena(sceneName, &error);
    if (!arena) {
        engine::log::Error("scenes", "map scene '{}': the arena does not load: {}", sceneName, error);
        return false;
    }
    auto root = ArenaSceneBuilder::Build(*arena);
    // The holder shares ownership, so the arena data outlives this function and a later
    // ClearCache().
    root->AddComponent<ArenaHolder>().arena = arena;
    CombatQueries::ConfigureLayers();
    // Pick-ups, death zones and water.
    ArenaHazards::Place(arena->arena);

    // The spawn areas.
    auto areas = engine::CreateGameObject("SpawnAreas");
    std::vector<engine::Handle<SpawnAreaEntity>> all, red, blue;
    std::map<BlockArena::Team, int> counts;
    for (const BlockArena::SpawnArea& area : arena->arena.spawnAreas) {
        // A new team's counter starts at zero and is raised before use, so numbering runs from 1
        // per team: two blue areas and one neutral become "SpawnArea Blue 1", "SpawnArea Blue 2"
        // and "SpawnArea All 1".
        const int number = ++counts[area.team];
        auto object = engine::CreateGameObject(fmt::format("SpawnArea {} {}", TeamName(area.team), number),
                                               &areas->GetTransform());
        object->GetTransform().SetPosition(area.centre);
        auto& entity = object->AddComponent<SpawnAreaEntity>();
        entity.areaSizeX = area.sizeX;
        entity.areaSizeZ = area.sizeZ;
        auto handle = entity.GetHandleAs<SpawnAreaEntity>();
        if (area.team == BlockArena::Team::Red)
            red.push_back(handle);
        else if (area.team == BlockArena::Team::Blue)
            blue.push_back(handle);
        else
            all.push_back(handle);
    }
    // A team without areas of its own spawns where everyone does, and everyone at least somewhere.
    if (all.empty()) {
        all.insert(all.end(), blue.begin(), blue.end());
        all.insert(all.end(), red.begin(), red.end());
    }
    if (red.empty())
        red = all;
    if (blue.empty())
        blue = all;

    const glm::vec3 cameraPosition = arena->arena.overviewCamera.position;
    const glm::quat cameraRotation = LookRotation(arena->arena.overviewCamera);
    if (auto source = engine::Template::Load(kCameraTemplate))
        engine::Instantiate(*source, cameraPosition, cameraRotation);

    auto roomTemplate = engine::Template::Load(kRoomTemplate);
    auto room = roomTemplate ? engine::Instantiate(*roomTemplate) : engine::Handle<engine::GameObject>{};
    // A template that is not found and a room without a RoomSceneManager both end up as null here
    // and take the same error path.
    RoomSceneManager* match = room ? room->GetComponent<RoomSceneManager>() : nullptr;
    if (match == nullptr) {
        engine::log::Error("scenes", "map scene '{}': the room template '{}' is missing", sceneName,
                           kRoomTemplate);
        return false;
    }
    match->allPlayerSpawnAreas = all;
    match->redPlayerSpawnAreas = red;
    match->bluePlayerSpawnAreas = blue;
    match->cameraPosition = cameraPosition;
    // The manager stores the rotation as Euler angles, while the camera above was placed with the
    // quaternion.
    match->cameraRotation = engine::Transform::QuatToEuler(cameraRotation);

    engine::CreateGameObject("PlayerUI")->AddComponent<PlayerUI>();
    return true;
}

} // namespace game
