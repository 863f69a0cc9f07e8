#include "game/Scripts/Manager/LevelRewardManager.h"

#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"
#include "game/persistence/PlayerPrefs.h"

#include <fmt/format.h>

namespace game {

const LevelRewardsData& LevelRewardManager::CatalogueRewards() {
    static const LevelRewardsData none;
    const auto& data = GameDataBase::Instance().levelRewardsData;
    return data ? *data : none;
}

std::optional<LevelRewardManager::Offer>
LevelRewardManager::CheckRewardLevel(const LevelRewardsData& rewards) {
    const int32_t level = PlayerManager::GetLevel();
    const int32_t difference = level - PlayerManager::GetLastLevelBeforeMatch();
    if (difference <= 0)
        return std::nullopt;
    return SetReward(rewards, level, difference);
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::CheckRewardLevel() {
    return CheckRewardLevel(CatalogueRewards());
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::SetReward(const LevelRewardsData& rewards,
                                                                       int32_t currentLevel,
                                                                       int32_t differenceInLevels) {
    const LevelRewardData* row = nullptr;
    int32_t levelReward = 0;
    for (int64_t level = static_cast<int64_t>(currentLevel) - differenceInLevels + 1; level <= currentLevel;
         ++level) {
        row = rewards.Find(static_cast<int>(level));
        if (row != nullptr) {
            levelReward = static_cast<int32_t>(level);
            break;
        }
    }
    if (row == nullptr)
        return std::nullopt;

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
    if (level > levelReward)
        return SetReward(rewards, level, level - levelReward);
    return std::nullopt;
}

std::optional<LevelRewardManager::Offer> LevelRewardManager::Accept(int32_t levelReward) {
    return Accept(CatalogueRewards(), levelReward);
}

} // namespace game
