#pragma once
// The map and the mode a player asked for on the command line, checked against what this build can
// play: a map whose scene is in the build, and a mode that map offers and the catalogue enables.
// Names are matched without regard to case ("quarry", "teammatch").

#include "game/data/MapData.h"
#include "game/data/ModeData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneManager;
}

namespace quarrion {

struct RoomChoice {
    std::shared_ptr<game::MapData> map;   // null: the map menu's own choice
    std::shared_ptr<game::ModeData> mode; // null: the map menu's own choice
    std::string error;                    // why the names were refused, with the names that work

    bool Ok() const { return error.empty(); }
};

// The maps that can be played, in menu order.
std::vector<std::shared_ptr<game::MapData>> PlayableMaps(const engine::SceneManager& scenes);
RoomChoice ResolveRoomChoice(const engine::SceneManager& scenes, const std::string& mapName,
                             const std::string& modeName);

} // namespace quarrion
