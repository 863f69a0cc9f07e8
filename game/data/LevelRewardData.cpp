/*
 * Fills one level's reward row from a JSON record, with each entry of the rewards list reading
 * itself through the nested Read.
 */
#include "game/data/LevelRewardData.h"

#include "game/data/RecordReader.h"

namespace game {

void LevelRewardData::Rewards::Read(RecordReader& reader) {
    reader.Field("rewardType", rewardType);
    reader.Field("reward", reward);
}

void LevelRewardData::Read(RecordReader& reader) {
    reader.Field("reachLevel", reachLevel);
    reader.Field("rewards", rewards);
}

} // namespace game
