// The scoreboard and the score panel: rows by score with ties in roster order, characters switched
// off left out, one list per team in a team match with the local team first, rows reused, the
// standings frozen when auto-refresh is off; the panel's place, score, kills and deaths, and the
// team scores with their balance bar.
#include "FeedbackScene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/ModeData.h"
#include "game/hud/GameLeaderboardManager.h"
#include "game/hud/RankEntry.h"
#include "game/hud/RankViewUI.h"
#include "game/hud/ScoreViewUI.h"
#include "game/session/RemoteText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::PlayerTeam;
using hudfeedback::FeedbackScene;

// The mode is kept behind a static setter and not in the scene, so a test that depends on it sets
// it itself, before building the view. Each call makes a new ModeData, so a mode handed over
// earlier is not changed.
void SetMode(game::ModeData::ModeType type) {
    auto mode = std::make_shared<game::ModeData>();
    mode->type = type;
    game::FusionManager::SetCurrentModeData(mode);
}

// "rank nick kills deaths score" of every row shown.
std::vector<std::string> Rows(const game::RankViewUI& list) {
    // Reads the texts of the row widgets and not the roster, so the number formatting and the
    // treatment of nicks are checked as well. Rows that are kept but hidden do not appear.
    std::vector<std::string> out;
    for (const game::RankEntry* row : list.VisibleRows())
        out.push_back(row->rank->text + " " + row->nick->text + " " + row->kill->text + " " +
                      row->death->text + " " + row->score->text);
    return out;
}

class Scoreboard : public ::testing::Test {
protected:
    // Each test gets a new scene with its own roster. The mode, the local team and the team scores
    // are static, so they are not part of it.
    FeedbackScene scene;
};

TEST_F(Scoreboard, RowsGoByScoreTiesKeepRosterOrderAndCharactersSwitchedOffAreLeftOut) {
    game::RankViewUI& list = game::RankViewUI::Build(scene.Canvas());
    // After the nick come the score, the team, whether the character is switched on, the kills and
    // the deaths. Where the last three are left out, the character is on and has 0 kills and 0
    // deaths.
    scene.AddPlayer("Ana", 10, PlayerTeam::None, true, 1, 2);
    scene.AddPlayer("Ben", 20, PlayerTeam::None, true, 2, 0);
    scene.AddPlayer("Cid", 10, PlayerTeam::None, true, 1, 1);
    scene.AddPlayer("Bot", 90, PlayerTeam::None, false); // bots switched off at the end of a match
    scene.AddPlayer("<color=red>Eve</color>", 0, PlayerTeam::None);
    list.UpdateList();
    // Ana and Cid both have 10 points; Ana was added first and gets 2, Cid gets 3, so a tie does
    // not share a place. Bot's 90 points would lead the list if switched-off characters counted.
    EXPECT_EQ(Rows(list),
              (std::vector<std::string>{"1 Ben 2 0 20", "2 Ana 1 2 10", "3 Cid 1 1 10",
                                        "4 " + game::RemoteText::Nick("<color=red>Eve</color>") + " 0 0 0"}))
        << "a nick's markup is shown as text";
    // Four row objects for five players. The next steps check that this number does not shrink
    // with the roster.
    ASSERT_EQ(list.rankList.size(), 4u);
    const game::RankEntry* firstRow = list.rankList[0].Get();

    // Fewer players: the rows are reused, the rest hidden.
    scene.roster->players.erase(scene.roster->players.begin() + 1, scene.roster->players.end());
    list.UpdateList();
    // Only Ana is left in the roster. Three of the four rows are hidden but stay in rankList, and
    // the first row is still the same object.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"1 Ana 1 2 10"}));
    EXPECT_EQ(list.rankList.size(), 4u);
    EXPECT_EQ(list.rankList[0].Get(), firstRow);

    // A frozen list keeps what it shows.
    list.isAutoUpdate = false;
    scene.AddPlayer("Dan", 50, PlayerTeam::None);
    // Dan's 50 points would put him above Ana. With isAutoUpdate off, even a direct UpdateList
    // call leaves the rows as they are.
    list.UpdateList();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"1 Ana 1 2 10"}));
}

TEST_F(Scoreboard, ATeamMatchShowsOneListPerTeamWithTheLocalTeamFirst) {
    SetMode(game::ModeData::ModeType::TeamMatch);
    // The local team is set before the board is built and shown, as it decides which list comes
    // first. The players are added with the teams mixed, so each list has to filter as well as
    // sort, and each starts its places at 1.
    game::PhotonTeamUtil::CurrentTeam = PlayerTeam::Blue;
    scene.AddPlayer("Ana", 5, PlayerTeam::Red);
    scene.AddPlayer("Ben", 7, PlayerTeam::Blue);
    scene.AddPlayer("Cid", 9, PlayerTeam::Red);
    scene.AddPlayer("Dan", 1, PlayerTeam::Blue);
    game::GameLeaderboardManager& board = game::GameLeaderboardManager::Build(scene.Canvas());
    EXPECT_FALSE(board.IsShown()) << "hidden until asked for";
    board.Show();
    EXPECT_TRUE(board.IsShown());

    game::RankViewUI* red = board.redTeamRankView.Get();
    game::RankViewUI* blue = board.blueTeamRankView.Get();
    game::RankViewUI* common = board.commonRankView.Get();
    ASSERT_TRUE(red && blue && common);
    EXPECT_TRUE(red->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(blue->GetGameObject().ActiveInHierarchy());
    // A list that is not wanted is switched off itself, hence ActiveSelf. For the two visible
    // lists ActiveInHierarchy is asked, which also needs every parent to be on.
    EXPECT_FALSE(common->GetGameObject().ActiveSelf());
    EXPECT_EQ(blue->GetGameObject().GetTransform().GetSiblingIndex(), 0u) << "the local team first";
    EXPECT_EQ(Rows(*red), (std::vector<std::string>{"1 Cid 0 0 9", "2 Ana 0 0 5"}));
    EXPECT_EQ(Rows(*blue), (std::vector<std::string>{"1 Ben 0 0 7", "2 Dan 0 0 1"}));

    // The end of the match freezes every list.
    board.SetAutoUpdate(false);
    // Index 3 is Dan, by the order of adding. His 100 points stay unseen while the board is
    // frozen, and take him to first place with the first UpdateView after auto-update is back on.
    scene.roster->players[3].score = 100;
    board.UpdateView();
    EXPECT_EQ(Rows(*blue), (std::vector<std::string>{"1 Ben 0 0 7", "2 Dan 0 0 1"}));
    board.SetAutoUpdate(true);
    board.UpdateView();
    EXPECT_EQ(Rows(*blue), (std::vector<std::string>{"1 Dan 0 0 100", "2 Ben 0 0 7"}));

    board.Hide();
    EXPECT_FALSE(board.IsShown());
}

TEST_F(Scoreboard, AFreeForAllShowsTheCommonListOnly) {
    SetMode(game::ModeData::ModeType::DeathMatch);
    scene.AddPlayer("Ana", 5, PlayerTeam::None);
    game::GameLeaderboardManager& board = game::GameLeaderboardManager::Build(scene.Canvas());
    board.Show();
    EXPECT_TRUE(board.commonRankView->GetGameObject().ActiveInHierarchy());
    // Asks for the lists' own flags, so the check holds whether or not the board around them is
    // shown.
    EXPECT_FALSE(board.redTeamRankView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(board.blueTeamRankView->GetGameObject().ActiveSelf());
    EXPECT_EQ(Rows(*board.commonRankView), (std::vector<std::string>{"1 Ana 0 0 5"}));
}

// The expected bar is (red + 0.01) / (red + blue + 0.01): 3 to 1 gives 3.01 / 4.01, and 5 to 0
// gives exactly 1. Equal scores are a case of their own, since the formula would give 1 for 0 to 0
// and slightly more than one half for 7 to 7.
TEST(ScorePanelBalance, FollowsTheRedShareWithHalfWhenEqual) {
    struct Case {
        int red;
        int blue;
        float bar;
    };
    const Case cases[] = {
        {0, 0, 0.5f},          {7, 7, 0.5f},          {3, 1, 3.01f / 4.01f},
        {1, 3, 1.01f / 4.01f}, {0, 4, 0.01f / 4.01f}, {5, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::ScoreViewUI::PowerDiff(c.red, c.blue), c.bar) << c.red << "/" << c.blue;
}

TEST_F(Scoreboard, TheScorePanelShowsThePlaceScoreKillsAndDeathsAndTheTeamScores) {
    SetMode(game::ModeData::ModeType::TeamMatch);
    game::ScoreViewUI& panel = game::ScoreViewUI::Build(scene.Canvas());
    scene.driver.RunFrames(1);
    EXPECT_TRUE(panel._teamScorePanel->ActiveSelf()) << "a team match";
    scene.AddPlayer("Ana", 30, PlayerTeam::Red);
    scene.AddPlayer("Ben", 20, PlayerTeam::Blue, true, 2, 3);
    scene.AddPlayer("Cid", 20, PlayerTeam::Red);
    game::PhotonTeamUtil::redTeamScore = 3;
    game::PhotonTeamUtil::blueTeamScore = 1;
    // The place comes from the whole roster and not from the player's team: Ana leads with 30,
    // then Ben and Cid follow with 20 each. Ben was added before Cid, so he is #2.
    panel.ShowScore(scene.roster->players, scene.roster->players[1]);
    EXPECT_EQ(panel._individualScoreText->text, "#2 Score: 20");
    EXPECT_EQ(panel._individualKillsText->text, "2");
    EXPECT_EQ(panel._individualDeathText->text, "3");
    EXPECT_EQ(panel._redTeamScoreText->text, "3");
    EXPECT_EQ(panel._blueTeamScoreText->text, "1");
    EXPECT_FLOAT_EQ(panel._powerDiffSlider->value, 3.01f / 4.01f);

    game::PhotonTeamUtil::redTeamScore = 0;
    game::PhotonTeamUtil::blueTeamScore = 0;
    // The same roster seen from Cid's side, with both team scores back at 0 so that the bar has to
    // return to the middle.
    panel.ShowScore(scene.roster->players, scene.roster->players[2]);
    EXPECT_EQ(panel._individualScoreText->text, "#3 Score: 20") << "a tie keeps roster order";
    EXPECT_FLOAT_EQ(panel._powerDiffSlider->value, 0.5f);

    // No local entry (this peer is not in a session): the texts stay as they were.
    panel.UpdateScoreText();
    EXPECT_EQ(panel._individualScoreText->text, "#3 Score: 20");
}

TEST_F(Scoreboard, TheScorePanelHidesTheTeamScoresOutsideATeamMatch) {
    SetMode(game::ModeData::ModeType::DeathMatch);
    game::ScoreViewUI& panel = game::ScoreViewUI::Build(scene.Canvas());
    scene.driver.RunFrames(1);
    EXPECT_TRUE(panel._individualScorePanel->ActiveInHierarchy());
    EXPECT_FALSE(panel._teamScorePanel->ActiveSelf());
    scene.AddPlayer("Ana", 30, PlayerTeam::None, true, 3, 0);
    // A red score that would show if the panel wrote its team texts in this mode. The text must
    // still be the "0" it had before.
    game::PhotonTeamUtil::redTeamScore = 9;
    panel.ShowScore(scene.roster->players, scene.roster->players[0]);
    EXPECT_EQ(panel._individualScoreText->text, "#1 Score: 30");
    EXPECT_EQ(panel._redTeamScoreText->text, "0") << "the team texts are left alone";
}

} // namespace
