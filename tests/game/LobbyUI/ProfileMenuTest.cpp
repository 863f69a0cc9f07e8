// The statistics page: found by name under the interface root, its 11 rows each showing its caption
// and the profile's counter, read again whenever it is shown.
#include "LobbyScene.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/ui/ProfileMenuUI.h"

#include <array>

using game::PlayerManager;

namespace {

// Ties a caption key to the static setter of its counter, so one loop can fill the profile and
// compare it with the rows of the statistics page. Counters are written before Show, because the
// page reads them when it is shown and not while it stays hidden. The second test builds a page by
// hand with only two rows, to check that filling stops at the rows it has.
struct Row {
    const char* prefix;
    void (*set)(int32_t);
};

// The order must match the page's own entries, as both are walked with the same index; kills sit
// at 8.
const std::array<Row, 11> kRows{{{"profileDeathmatchWins", &PlayerManager::SetDeathmatchWins},
                                 {"profileTeamMatchWins", &PlayerManager::SetTeammatchWins},
                                 {"profileDuelWins", &PlayerManager::SetDuelWins},
                                 {"profileSurvivalWins", &PlayerManager::SetSurvivalWins},
                                 {"profileBossWins", &PlayerManager::SetBossWins},
                                 {"profileSiegeWins", &PlayerManager::SetSiegeWins},
                                 {"profileBattleRoyaleWins", &PlayerManager::SetBattleRoyaleWins},
                                 {"profileCaptureFlagWins", &PlayerManager::SetCaptureFlagWins},
                                 {"profileKills", &PlayerManager::SetKillsCount},
                                 {"profileDeaths", &PlayerManager::SetDeathsCount},
                                 {"profileScore", &PlayerManager::SetScoresCount}}};

TEST(ProfileMenu, ElevenRowsShowTheirCaptionAndTheCurrentCounterEachTimeThePageOpens) {
    lobbyui::LobbyScene scene;
    scene.Place("Prefabs/UI/Lobby/ProfileMenu");
    // The page is looked up rather than taken from Place, so this also checks that the template's
    // object can be found by its name.
    game::ProfileMenuUI* page = game::ProfileMenuUI::Instance();
    ASSERT_NE(page, nullptr) << "bound as ProfileMenuUI under Canvas";
    EXPECT_FALSE(page->IsVisible()) << "hidden until the profile button opens it";
    // Gives the counters the distinct values 10 to 20, so a row that shows another row's counter
    // is caught.
    for (std::size_t k = 0; k < kRows.size(); ++k)
        kRows[k].set(static_cast<int32_t>(10 + k));
    page->Show();
    ASSERT_EQ(page->entries.size(), 11u);
    for (std::size_t k = 0; k < kRows.size(); ++k) {
        SCOPED_TRACE(kRows[k].prefix);
        const game::ProfileEntry* entry = page->entries[k].Get();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->prefix, kRows[k].prefix);
        EXPECT_EQ(entry->_text->text,
                  game::LocalizationManager::Localize(kRows[k].prefix) + " " + std::to_string(10 + k));
    }
    // The loop takes its captions from Localize; this literal also pins the English text, with 10
    // + 8 = 18.
    EXPECT_EQ(page->entries[8]->_text->text, "Kills: 18");

    ASSERT_TRUE(scene.ClickNamed("Close"));
    EXPECT_FALSE(page->IsVisible());
    // Changed while the page is hidden: 18 + 5 must read 23 after the next Show.
    PlayerManager::AddKillsCount(5);
    page->Show();
    EXPECT_EQ(page->entries[8]->_text->text, "Kills: 23");
}

} // namespace

namespace {

TEST(ProfileMenu, APageWithTooFewRowsFillsTheRowsItHas) {
    lobbyui::LobbyScene scene;
    engine::GameObject& object = *engine::CreateGameObject("ProfileMenuUI", &scene.canvas->GetTransform());
    // Inactive while it is put together, so the page starts hidden as the template's does.
    object.SetActive(false);
    auto& page = object.AddComponent<game::ProfileMenuUI>();
    for (const char* prefix : {"profileDeathmatchWins", "profileTeamMatchWins"}) {
        engine::Text& label = engine::UiFactory::MakeText(object.GetTransform(), prefix, "", {});
        // The entry sits on the label's own object and writes to that same label.
        auto& entry = label.GetGameObject().AddComponent<game::ProfileEntry>();
        entry.prefix = prefix;
        entry._text = label.GetHandleAs<engine::Text>();
        page.entries.push_back(entry.GetHandleAs<game::ProfileEntry>());
    }
    // The row at index 1 shows this counter. Nine of the eleven counters have no row here, and
    // Show must cope without them.
    PlayerManager::SetTeammatchWins(4);
    page.Show();
    EXPECT_EQ(page.entries[1]->_text->text, "Team match wins: 4");
}

} // namespace
