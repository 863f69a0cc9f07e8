// The level-up dialog as the lobby opens it: one dialog per rewarded level since the last
// acknowledged one, paid when it opens, never paid twice across a crash and restart, and "Accept"
// stepping on to the next rewarded level.
#include "game/ui/RewardLevelDialog.h"

#include "ProfileFixture.h"
#include "RewardsScene.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/GameDataBase.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

using game::PlayerManager;
using game::RewardLevelDialog;

namespace {

// Plays the level-up dialog through whole runs of the game. Run builds a fresh scene over a given
// store and places the dialog, CheckRewardLevel decides as the lobby does whether to open it, and
// ExpectShows compares it with the catalogue row of a level. Expected amounts come from the
// catalogue through Paid, so the tests hold when amounts change, as long as levels 2 to 4 have
// rows and level 1 has none.
class LevelDialog : public rewardsui::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        rewards = game::GameDataBase::Instance().levelRewardsData.get();
        ASSERT_NE(rewards, nullptr);
        // Paid and ExpectShows dereference the row they look up, so a missing level has to stop
        // the test before its body runs.
        for (int level : {2, 3, 4})
            ASSERT_NE(rewards->Find(level), nullptr) << "the catalogue rewards level " << level;
    }
    void TearDown() override {
        scene.reset();
        ProfileTest::TearDown();
    }

    void Run(std::shared_ptr<engine::KeyValueStore> profile) {
        // Destroying the old scene first matters: a plain assignment would build the new scene
        // while the old one lived, and the old destructor would then reset the localization under
        // the new one.
        scene.reset();
        scene = std::make_unique<rewardsui::RewardsScene>(std::move(profile));
        StartLobby();
        dialog = scene->Place("Prefabs/UI/Rewards/RewardLevelDialog").GetComponent<RewardLevelDialog>();
        ASSERT_NE(dialog, nullptr);
    }
    // The lobby's check.
    void CheckRewardLevel() {
        // Level 4 with 1 acknowledged gives a difference of 3, and the dialog starts at 4 - 3 + 1
        // = 2. Once level 2 is paid the difference is 2, so it starts at 3.
        const int difference = PlayerManager::GetLevel() - PlayerManager::GetLastLevelBeforeMatch();
        if (difference > 0)
            dialog->SetReward(PlayerManager::GetLevel(), difference);
        scene->Frame();
    }
    int Paid(int level, CurrencyType type) const {
        int sum = 0;
        // A row may list a currency more than once, so its amounts are added up; a currency it
        // does not list gives 0.
        for (const auto& reward : rewards->Find(level)->rewards)
            sum += reward.rewardType == type ? reward.reward : 0;
        return sum;
    }
    // What the open dialog shows: its headline and its entries' texts.
    void ExpectShows(int level) {
        ASSERT_TRUE(dialog->IsVisible());
        EXPECT_EQ(dialog->levelReward, level);
        EXPECT_EQ(dialog->levelText->text, fmt::format("You reached level {}!", level));
        const auto& row = rewards->Find(level)->rewards;
        // The loop below indexes the entries by the row's positions, so a different count must end
        // the helper here.
        ASSERT_EQ(dialog->Entries().size(), row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const game::LevelRewardEntry& entry = *dialog->Entries()[i];
            // Other currencies still get an entry, with empty text and an inactive icon, which
            // keeps entries and row the same length.
            const bool paid =
                row[i].rewardType == CurrencyType::GOLD || row[i].rewardType == CurrencyType::DIAMOND;
            EXPECT_EQ(entry.text->text, paid ? fmt::format("+ {}", row[i].reward) : "");
            EXPECT_EQ(entry.icon->GetGameObject().ActiveInHierarchy(), paid);
            if (paid) {
                EXPECT_EQ(entry.icon->sprite, game::CurrencyManager::GetCurrencyIcon(row[i].rewardType));
            }
        }
        EXPECT_EQ(scene->Find("Content")->GetComponentsInChildren<game::LevelRewardEntry>().size(),
                  row.size())
            << "the previous level's entries are gone";
    }

    const game::LevelRewardsData* rewards = nullptr;
    std::unique_ptr<rewardsui::RewardsScene> scene;
    RewardLevelDialog* dialog = nullptr;
};

TEST_F(LevelDialog, PaysEachLevelOnceAcrossACrashAndAcceptOpensTheNext) {
    // Level 3 also lists keys, which the dialog shows as an empty entry and does not pay.
    auto& rows = game::GameDataBase::Instance().levelRewardsData->levelRewardData;
    auto& levelThree =
        *std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.reachLevel == 3; });
    const auto authored = levelThree.rewards;
    levelThree.rewards.push_back({CurrencyType::KEYS, 3});
    // The catalogue outlives the test, so the destructor puts the authored list back even when an
    // ASSERT returns early.
    struct Restore {
        game::LevelRewardData& row;
        std::vector<game::LevelRewardData::Rewards> rewards;
        ~Restore() { row.rewards = rewards; }
    } restore{levelThree, authored};

    Run(store_);
    const int keys = Balance(CurrencyType::KEYS);
    const int gold = Balance(CurrencyType::GOLD);
    const int diamonds = Balance(CurrencyType::DIAMOND);
    PlayerManager::SetLastLevelBeforeMatch(1);
    PlayerManager::SetLevel(4); // three levels in one match
    game::PlayerPrefs::Save();

    CheckRewardLevel();
    ExpectShows(2);
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + Paid(2, CurrencyType::GOLD));
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), diamonds + Paid(2, CurrencyType::DIAMOND));

    // The game dies with the dialog open; the next run's lobby offers level 3, not level 2 again.
    Run(CrashCopy());
    // Checked before the lobby looks again: the payment survived the crash, and restarting pays
    // nothing by itself.
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + Paid(2, CurrencyType::GOLD));
    CheckRewardLevel();
    ExpectShows(3);
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + Paid(2, CurrencyType::GOLD) + Paid(3, CurrencyType::GOLD));

    EXPECT_EQ(Balance(CurrencyType::KEYS), keys);

    ASSERT_TRUE(scene->Click(*dialog->acceptButton));
    scene->Frame();
    // No lobby check ran in between; the click alone moved the dialog on to level 4 and paid it.
    ExpectShows(4);
    const int allGold =
        gold + Paid(2, CurrencyType::GOLD) + Paid(3, CurrencyType::GOLD) + Paid(4, CurrencyType::GOLD);
    EXPECT_EQ(Balance(CurrencyType::GOLD), allGold);

    ASSERT_TRUE(scene->Click(*dialog->acceptButton));
    scene->Frame();
    EXPECT_FALSE(dialog->IsVisible());
    // With 4 acknowledged the difference is 0, so the check below no longer calls SetReward.
    EXPECT_EQ(PlayerManager::GetLastLevelBeforeMatch(), 4);
    CheckRewardLevel(); // the next lobby entry: nothing more
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(Balance(CurrencyType::GOLD), allGold);
}

TEST_F(LevelDialog, ANewPlayerAtLevelOneSeesNoDialog) {
    Run(store_);
    ASSERT_EQ(PlayerManager::GetLevel(), 1);
    ASSERT_EQ(rewards->Find(1), nullptr);
    const int gold = Balance(CurrencyType::GOLD);
    CheckRewardLevel();
    // Level 1 minus 0 acknowledged is 1, so SetReward does get called; it is the missing row for
    // level 1 that keeps the dialog closed.
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(PlayerManager::GetLastLevelBeforeMatch(), 0);
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold);
}

} // namespace
