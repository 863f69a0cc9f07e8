/*
 * Finds a level's row by linear scan, so rows need no order; the returned pointer lasts only while
 * levelRewardData is unchanged.
 */
#include "game/data/LevelRewardsData.h"

#include "game/data/RecordReader.h"

namespace game {

const LevelRewardData* LevelRewardsData::Find(int level) const {
    for (const auto& row : levelRewardData)
        if (row.reachLevel == level)
            return &row;
    return nullptr;
}

void LevelRewardsData::Read(RecordReader& reader) {
    reader.Field("levelRewardData", levelRewardData);
}

} // namespace game
