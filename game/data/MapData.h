#pragma once
// An arena as the map menu offers it: its scene, pictures, room capacity, bot fill target and the
// modes played on it.

#include "engine/core/FieldVisitor.h"
#include "game/data/ModeData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;

class MapData {
public:
    static constexpr std::string_view kKind = "MapData";

    std::string mapName; // localization key; also "GAME_MAP" and the start of the session name
    std::string sceneName;
    std::string scenePath;
    engine::ResourceRef previewImage;
    engine::ResourceRef loadingImage; // none: the loading view keeps its own background
    uint8_t maxPlayersCount = 0;
    uint8_t maxBotsCount = 0; // never above maxPlayersCount (clamped when read)
    std::vector<std::shared_ptr<ModeData>> avaliableModes;

    // Whether a mode equal to `mode` (same type) is played here.
    bool HasMode(const ModeData& mode) const;
    // Bot identifiers start right above the room's capacity.
    int32_t FirstBotId() const { return static_cast<int32_t>(maxPlayersCount) + 1; }

    void Read(RecordReader& reader);
};

} // namespace game
