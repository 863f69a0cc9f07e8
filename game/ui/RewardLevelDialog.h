#pragma once
// The level-up dialog the lobby opens when the player has levelled up since the last acknowledged
// level: the rewards of the first rewarded level in the range, one LevelRewardEntry each, credited
// (and the level acknowledged, durably) when the dialog opens, so a restart never pays them twice.
//
// SetReward(currentLevel, differenceInLevels) looks through the levels currentLevel -
// differenceInLevels + 1 .. currentLevel for a row of the catalogue's level rewards; none: nothing
// is shown. Otherwise the old entries are removed, the dialog shown, and one entry made per
// reward: gold and diamonds with "+ {0}" and their picture, other currencies blank. AcceptButton()
// (the accept button) hides it and opens the next rewarded level's dialog while the player is above
// the one just shown. The headline shows "You reached level {0}!". The dialog is the template
// "Prefabs/UI/Rewards/RewardLevelDialog". Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Manager/LevelRewardManager.h"
#include "game/ui/BaseViewUI.h"
#include "game/ui/LevelRewardEntry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class RewardLevelDialog : public BaseViewUI {
public:
    static constexpr std::string_view kEntryPrefab = "Prefabs/UI/Rewards/LevelRewardEntry";
    static constexpr std::string_view kLevelTextKey = "You reached level {0}!";

    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::Text> levelText;
    engine::ResourceRef entryPrefab{std::string(kEntryPrefab)};
    int32_t levelReward = 0;

    void SetReward(int32_t currentLevel, int32_t differenceInLevels);
    void AcceptButton();
    void Show() override;

    const std::vector<engine::Handle<LevelRewardEntry>>& Entries() const { return entries_; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardLevelDialog"; }

protected:
    void Awake() override { Initialize(); }

private:
    void Initialize();
    void Present(const LevelRewardManager::Offer& offer);
    void RemoveEntries();
    LevelRewardEntry* CreateEntry();
    static const LevelRewardsData& Rewards();

    bool initialized_ = false;
    std::optional<engine::Template> entryTemplate_;
    std::vector<engine::Handle<LevelRewardEntry>> entries_;
};

} // namespace game
