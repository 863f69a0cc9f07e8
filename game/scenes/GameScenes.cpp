/*
 * Connects scene names to the functions that build them and collects whatever went wrong as text.
 * Component types are registered first, and the build list is loaded before RegisterMaps, which
 * looks each map up in it. A problem does not stop the rest from being registered.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/GameDataBase.h"
#include "game/scenes/LobbySceneBuilder.h"
#include "game/scenes/MapSceneBuilder.h"
#include "game/scenes/SceneComponents.h"
#include "game/scenes/StartSceneBuilder.h"

namespace game {

std::vector<std::string> GameScenes::RegisterMaps(engine::Engine& engine) {
    std::vector<std::string> problems;
    engine::SceneManager& scenes = engine.Scenes();
    for (const auto& map : GameDataBase::Instance().mapsDataList) {
        // Empty entries and maps outside the build list are skipped without being reported.
        if (!map || scenes.BuildIndexOfPath(map->scenePath) < 0)
            continue;
        std::string error;
        // Loaded here just to find out whether it works; the builder receives the name, not this
        // arena.
        if (!MapSceneBuilder::Arena(map->sceneName, &error)) {
            problems.push_back("map '" + map->mapName + "': " + error);
            continue;
        }
        // Copied into the lambda, so building the scene later does not depend on the catalogue
        // entry.
        const std::string name = map->sceneName;
        scenes.RegisterScene(name, [name](engine::Scene& scene) { MapSceneBuilder::Build(scene, name); });
    }
    return problems;
}

std::vector<std::string> GameScenes::Register(engine::Engine& engine) {
    std::vector<std::string> problems;
    SceneComponents::Register();
    if (!engine.Scenes().LoadBuildList(std::string_view("Scenes/BuildList")))
        problems.push_back("the build list 'Scenes/BuildList' does not load");
    engine.Scenes().RegisterScene(kStartScene, &StartSceneBuilder::Build);
    engine.Scenes().RegisterScene(kLobbyScene, &LobbySceneBuilder::Build);
    auto maps = RegisterMaps(engine);
    problems.insert(problems.end(), maps.begin(), maps.end());
    for (const auto& problem : problems)
        engine::log::Error("scenes", "{}", problem);
    return problems;
}

} // namespace game
