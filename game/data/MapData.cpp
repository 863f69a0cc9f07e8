/*
 * Reads an arena's record and answers whether a mode is played on it. The modes arrive as shared
 * records, through the References template that RecordLoader.h defines.
 */
#include "game/data/MapData.h"

#include "game/data/RecordLoader.h"

namespace game {

bool MapData::HasMode(const ModeData& mode) const {
    for (const auto& available : avaliableModes)
        if (mode.Equals(available.get()))
            return true;
    return false;
}

void MapData::Read(RecordReader& reader) {
    reader.Field("mapName", mapName);
    reader.Field("sceneName", sceneName);
    reader.Field("scenePath", scenePath);
    reader.Field("previewImage", previewImage);
    reader.Field("loadingImage", loadingImage);
    reader.Field("maxPlayersCount", maxPlayersCount);
    reader.Field("maxBotsCount", maxBotsCount);
    reader.References("avaliableModes", avaliableModes);
    // Has to follow the reading of both fields: a record with 8 players and 12 bots is logged and
    // ends up with 8 bots.
    if (maxBotsCount > maxPlayersCount) {
        reader.Problem("maxBotsCount",
                       "is above maxPlayersCount; the room is filled up to its capacity only");
        maxBotsCount = maxPlayersCount;
    }
}

} // namespace game
