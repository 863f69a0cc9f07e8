#pragma once
// The rewards for reaching levels.

#include "game/data/LevelRewardData.h"

#include <string_view>
#include <vector>

namespace game {

class RecordReader;

class LevelRewardsData {
public:
    static constexpr std::string_view kKind = "LevelRewardsData";

    std::vector<LevelRewardData> levelRewardData;

    // The first row for `level`, or null.
    const LevelRewardData* Find(int level) const;

    void Read(RecordReader& reader);
};

} // namespace game
