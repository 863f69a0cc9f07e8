#pragma once
// The level-up rewards behind the level-reward dialog: for every level reached since the last
// acknowledged one ("LastLevelBeforeMatch"), the catalogue's row for that level, one dialog per
// rewarded level.
//
// SetReward() finds the first level in the range that has a row, credits its gold and diamond
// rewards at once and, in the same flushed write, records that level as acknowledged, so a
// restart while the dialog is open never pays the same level twice. Accept() (the dialog's
// button) records the level again and offers the next rewarded level, if the player is above it.
// Rows of other currencies show an empty entry and pay nothing. Main thread only.

#include "game/data/CurrencyData.h"
#include "game/data/LevelRewardsData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class LevelRewardManager {
public:
    struct Entry {
        CurrencyData::CurrencyType type = CurrencyData::CurrencyType::GOLD;
        int32_t amount = 0;
        bool shown = false; // false: an empty entry (a currency the dialog does not pay)
        std::string text;   // "+ {0}" with the amount
    };
    // What the dialog shows for one level.
    struct Offer {
        int32_t levelReward = 0;
        std::vector<Entry> entries;
    };

    // The lobby's check: an offer when the level is above the acknowledged one and a level in
    // between has a row.
    static std::optional<Offer> CheckRewardLevel(const LevelRewardsData& rewards);
    static std::optional<Offer> CheckRewardLevel();

    // Looks through currentLevel - differenceInLevels + 1 .. currentLevel; credits and
    // acknowledges the first level with a row. Nothing (and no change) when none has one.
    static std::optional<Offer> SetReward(const LevelRewardsData& rewards, int32_t currentLevel,
                                          int32_t differenceInLevels);
    // The dialog's accept: levelReward stays acknowledged; the next rewarded level, if any.
    static std::optional<Offer> Accept(const LevelRewardsData& rewards, int32_t levelReward);
    static std::optional<Offer> Accept(int32_t levelReward);

private:
    static const LevelRewardsData& CatalogueRewards();
    // SetReward over the levels fromLevel .. toLevel.
    static std::optional<Offer> FirstRewardedLevel(const LevelRewardsData& rewards, int64_t fromLevel,
                                                   int64_t toLevel);
};

} // namespace game
