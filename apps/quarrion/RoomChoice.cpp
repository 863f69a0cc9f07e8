/*
 * Turns the names from the command line into catalogue entries, or into an error that lists the
 * names that would work. The map is settled first because it narrows the modes that can be chosen.
 * An empty name leaves its entry null and is no error. After a refused mode the map may still be
 * set, so callers should go by Ok() and not by the pointers.
 */
#include "apps/quarrion/RoomChoice.h"

#include "engine/core/SceneManager.h"
#include "game/data/GameDataBase.h"

#include <algorithm>
#include <cctype>

namespace quarrion {
namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter because std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? std::string("none") : text;
}

// A null map puts no limit on the modes beyond being enabled.
std::vector<std::shared_ptr<game::ModeData>> ModesOf(const game::MapData* map) {
    std::vector<std::shared_ptr<game::ModeData>> modes;
    for (const auto& mode : game::GameDataBase::Instance().modeDataList)
        if (mode && mode->enable && (map == nullptr || map->HasMode(*mode)))
            modes.push_back(mode);
    return modes;
}

} // namespace

std::vector<std::shared_ptr<game::MapData>> PlayableMaps(const engine::SceneManager& scenes) {
    std::vector<std::shared_ptr<game::MapData>> maps;
    // A negative build index marks a scene that is not in the build, so its map is left out.
    for (const auto& map : game::GameDataBase::Instance().mapsDataList)
        if (map && scenes.BuildIndexOfPath(map->scenePath) >= 0)
            maps.push_back(map);
    return maps;
}

RoomChoice ResolveRoomChoice(const engine::SceneManager& scenes, const std::string& mapName,
                             const std::string& modeName) {
    RoomChoice choice;
    const auto maps = PlayableMaps(scenes);
    if (!mapName.empty()) {
        for (const auto& map : maps)
            if (SameName(map->mapName, mapName))
                choice.map = map;
        if (!choice.map) {
            std::vector<std::string> names;
            for (const auto& map : maps)
                names.push_back(map->mapName);
            choice.error = "--map: there is no map '" + mapName + "'; the maps are: " + Join(names);
            return choice;
        }
    }
    if (!modeName.empty()) {
        const game::MapData* map = choice.map.get();
        std::vector<std::shared_ptr<game::ModeData>> modes;
        // With no map named, a mode still has to be offered by at least one playable map;
        // otherwise the menu would have no map to play it on.
        for (const auto& mode : ModesOf(map))
            if (map != nullptr ||
                std::any_of(maps.begin(), maps.end(), [&](const auto& m) { return m->HasMode(*mode); }))
                modes.push_back(mode);
        // There is no early exit, so if two entries share a name the later one is taken.
        for (const auto& mode : modes)
            if (SameName(game::EnumName(mode->type), modeName))
                choice.mode = mode;
        if (!choice.mode) {
            std::vector<std::string> names;
            for (const auto& mode : modes)
                names.push_back(game::EnumName(mode->type));
            choice.error = "--mode: " + (map != nullptr ? map->mapName : std::string("this game")) +
                           " is not played as '" + modeName + "'; its modes are: " + Join(names);
            return choice;
        }
    }
    return choice;
}

} // namespace quarrion
