/*
 * Pays level-up rewards one level at a time. CheckRewardLevel, SetReward and Accept each work out
 * an inclusive range of levels and give it to FirstRewardedLevel, which credits the lowest
 * rewarded level, stores it as the last acknowledged one and returns the offer to show. Payment
 * therefore happens when the offer is made, and a caller reaches the remaining levels by calling
 * Accept until it returns nothing.
 */
#include "game/Scripts/Manager/LevelRewardManager.h"

#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"
#include "game/persistence/PlayerPrefs.h"

#include <fmt/format.h>

namespace game {

// The static empty list gives the returned reference something lasting to refer to when the
// catalogue has no reward data; no level then has a row.
const LevelRewardsData& LevelRewardManager::CatalogueRewards() {
    static const LevelRewardsData none;
    const auto& data = GameDataBase::Instance().levelRewardsData;
    return data ? *data : none;
}

std::optional<LevelRewardManager::Offer>
LevelRewardManager::CheckRewardLevel(const LevelRewardsData& rewards) {
    const int32_t level = PlayerManager::GetLevel();
    // Taken in 64 bits because a stored level far from the current one could overflow a 32-bit
    // subtraction.
    const int64_t difference = static_cast<int64_t>(level) - PlayerManager::GetLastLevelBeforeMatch();
    if (difference <= 0)
        return std::nullopt;
    // At level 7 with level 4 acknowledged the difference is 3, so the range is 5 to 7 and level 4
    // is left out.
    return FirstRewardedLevel(rewards, level - difference + 1, level);
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::CheckRewardLevel() {
    return CheckRewardLevel(CatalogueRewards());
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::SetReward(const LevelRewardsData& rewards,
                                                                       int32_t currentLevel,
                                                                       int32_t differenceInLevels) {
    return FirstRewardedLevel(rewards, static_cast<int64_t>(currentLevel) - differenceInLevels + 1,
                              currentLevel);
}

std::optional<LevelRewardManager::Offer>
LevelRewardManager::FirstRewardedLevel(const LevelRewardsData& rewards, int64_t fromLevel, int64_t toLevel) {
    // The lowest level of the range that has a row, and its first row: found over the rows, so a
    // damaged stored level (a range of millions of levels) costs no more than a normal one.
    const LevelRewardData* row = nullptr;
    // The rows need no order. For the range 5 to 7 and rows at 7, 5 and 9, the 7 is picked, then
    // replaced by 5, and 9 is out of range.
    for (const LevelRewardData& candidate : rewards.levelRewardData)
        if (candidate.reachLevel >= fromLevel && candidate.reachLevel <= toLevel &&
            (row == nullptr || candidate.reachLevel < row->reachLevel))
            row = &candidate;
    // Nothing has been written yet, so levels without a row stay unacknowledged and the next check
    // covers them again.
    if (row == nullptr)
        return std::nullopt;
    const int32_t levelReward = row->reachLevel;

    Offer offer;
    offer.levelReward = levelReward;
    for (const LevelRewardData::Rewards& reward : row->rewards) {
        Entry entry;
        entry.type = reward.rewardType;
        entry.amount = reward.reward;
        if (reward.rewardType == CurrencyData::CurrencyType::GOLD ||
            reward.rewardType == CurrencyData::CurrencyType::DIAMOND) {
            entry.shown = true;
            entry.text = fmt::format("+ {}", reward.reward);
            CurrencyManager::AddCurrency(reward.rewardType, reward.reward);
        }
        // Added for unpaid currencies too, so the entries keep the order and number of the row's
        // rewards.
        offer.entries.push_back(std::move(entry));
    }
    // Paid and acknowledged together, durably: the same level is never paid twice.
    PlayerManager::SetLastLevelBeforeMatch(levelReward);
    PlayerPrefs::Save();
    return offer;
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::Accept(const LevelRewardsData& rewards,
                                                                    int32_t levelReward) {
    PlayerManager::SetLastLevelBeforeMatch(levelReward);
    const int32_t level = PlayerManager::GetLevel();
    // At level 7, accepting level 5 searches 6 to 7, and accepting level 7 ends the series.
    if (level > levelReward)
        return FirstRewardedLevel(rewards, static_cast<int64_t>(levelReward) + 1, level);
    return std::nullopt;
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::Accept(int32_t levelReward) {
    return Accept(CatalogueRewards(), levelReward);
}

} // namespace game
