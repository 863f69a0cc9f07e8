/*
 * Reads a mode's record and picks the reward row for a final place. matchRewards and loserRewards
 * go through one shared search, which falls back to defaultReward, so a caller always gets a row.
 */
#include "game/data/ModeData.h"

#include "game/data/RecordReader.h"

namespace game {

void ModeData::EndMatchReward::Read(RecordReader& reader) {
    reader.Field("placeToReach", placeToReach);
    reader.Field("goldRewad", goldRewad);
    reader.Field("diamondReward", diamondReward);
    reader.Field("expReward", expReward);
}

// Both ends of a range count and the first match wins, so row order matters where ranges overlap:
// with [1, 1] before [1, 3], place 1 takes the first row and place 2 the second. The reference
// points into this mode's own data and must not outlive it.
const ModeData::EndMatchReward& ModeData::FindReward(const std::vector<EndMatchReward>& rows,
                                                     int myPlace) const {
    for (const auto& row : rows)
        if (row.placeToReach.x <= myPlace && myPlace <= row.placeToReach.y)
            return row;
    return defaultReward;
}

const ModeData::EndMatchReward& ModeData::GetEndMatchRewardData(int myPlace) const {
    return FindReward(matchRewards, myPlace);
}

const ModeData::EndMatchReward& ModeData::GetEndMatchLoserRewardData(int myPlace) const {
    return FindReward(loserRewards, myPlace);
}

void ModeData::Read(RecordReader& reader) {
    reader.Field("title", title);
    reader.Field("description", description);
    reader.Field("type", type);
    reader.Field("icon", icon);
    reader.Field("matchTime", matchTime);
    reader.Field("enable", enable);
    reader.Field("matchRewards", matchRewards);
    reader.Field("loserRewards", loserRewards);
    reader.Field("defaultReward", defaultReward);
}

} // namespace game
