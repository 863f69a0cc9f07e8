// The score of a match as one table of cases: who killed whom in which mode, and what this peer's
// roster, team scores, feed, private line and end-of-match result and rewards then say. The
// protocol peers join first (the first one hosts and ends the match); the game peer's entry comes
// last in the roster, which decides ties.
#include "RoomTestSupport.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

using namespace roomtest;

namespace {

// Every case runs the same path: peers join, the kills are played one at a time, this peer's state
// is compared, and then the match ends and the result, rewards and counters are compared. Gold,
// wins and lifetime counters are read before the first kill and checked as differences, so values
// left by earlier cases do not matter. The live values have to be checked before the match ends,
// because ending it sets the roster and team scores back to zero.
constexpr int kUs = -1;

// kUs is negative, so it has to be tested before either field is cast to an index; -1 as a size_t
// would lie far outside the peers.
struct Kill {
    int attacker; // kUs, or a protocol peer's index
    int victim;
};

// The rows fill the fields by position, so a new field in the middle shifts all the values after
// it. The name becomes part of the test's name and has to be unique, with letters, digits or
// underscores only.
struct ScoreCase {
    const char* name;
    ModeData::ModeType mode;
    // At least one entry is needed, because the first peer ends the match.
    std::vector<PlayerTeam> peers; // the protocol peers' teams, in join order
    std::vector<Kill> events;
    // This peer's entry and the team scores afterwards.
    int kills;
    int deaths;
    int score;
    int blueScore = 0;
    int redScore = 0;
    // The end of the match.
    int place;
    // In a team match this follows the team, not the place: in ZeroKillsInATeamMatch we come 4th
    // and still win, as Blue leads 1 to 0.
    bool won;
    // Empty means the feed is not checked at all, whereas an empty privateLine demands that no
    // private line was shown.
    std::string feed;        // a kill-feed line that must be there ("" for none)
    std::string privateLine; // our own line, or a part of it ("" for none)
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Places count over both teams: in TeamTieNobodyWins we and the Red P2 have 10 points each, and P2
// stands earlier in the roster, so we are 2nd.
const ScoreCase kCases[] = {
    {"EnemyKillInADeathmatch",
     ModeData::ModeType::DeathMatch,
     {PlayerTeam::None},
     {{kUs, 0}},
     1,
     0,
     10,
     0,
     0,
     1,
     true,
     "] P0",
     "Enemy killed +10"},
    {"KilledByAnEnemy",
     ModeData::ModeType::DeathMatch,
     {PlayerTeam::None},
     {{0, kUs}},
     0,
     1,
     0,
     0,
     0,
     2,
     false,
     "P0 [] ",
     "killed by P0"},
    {"TeamKill",
     ModeData::ModeType::TeamMatch,
     {PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red},
     {{kUs, 0}},
     0,
     0,
     -10,
     0,
     0,
     4,
     false,
     "] P0",
     "Ally killed -10"},
    {"SuicideInATeamMatch",
     ModeData::ModeType::TeamMatch,
     {PlayerTeam::Red},
     {{kUs, kUs}},
     0,
     1,
     0,
     0,
     0,
     2,
     false,
     "[suicide] ",
     "killed by "},
    {"SuicideInADeathmatch",
     ModeData::ModeType::DeathMatch,
     {PlayerTeam::None},
     {{kUs, kUs}},
     0,
     1,
     0,
     0,
     0,
     2,
     false,
     "[suicide] ",
     "killed by "},
    {"TeamWin",
     ModeData::ModeType::TeamMatch,
     {PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red},
     {{kUs, 1}, {0, 2}},
     1,
     0,
     10,
     2,
     0,
     2,
     true,
     "",
     "Enemy killed +10"},
    {"TeamTieNobodyWins",
     ModeData::ModeType::TeamMatch,
     {PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red},
     {{kUs, 1}, {2, 0}},
     1,
     0,
     10,
     1,
     1,
     2,
     false,
     "",
     "Enemy killed +10"},
    {"ZeroKillsInATeamMatch",
     ModeData::ModeType::TeamMatch,
     {PlayerTeam::Blue, PlayerTeam::Red, PlayerTeam::Red},
     {{0, 1}},
     0,
     0,
     0,
     1,
     0,
     4,
     true,
     "",
     ""},
    {"ATieRanksBelowTheEarlierEntry",
     ModeData::ModeType::DeathMatch,
     {PlayerTeam::None, PlayerTeam::None},
     {{0, 1}, {kUs, 1}},
     1,
     0,
     10,
     0,
     0,
     2,
     false,
     "",
     "Enemy killed +10"},
};

// WithParamInterface adds only the parameter, since RoomTest already brings the test base class.
class Score : public RoomTest, public ::testing::WithParamInterface<ScoreCase> {};

} // namespace

TEST_P(Score, TheRosterTheFeedAndTheEndOfTheMatchAgree) {
    const ScoreCase& c = GetParam();
    using CurrencyType = game::CurrencyData::CurrencyType;
    std::vector<ProtocolPeer*> peers;
    for (std::size_t i = 0; i < c.peers.size(); ++i) {
        ProtocolPeer& peer = AddPeer(c.mode);
        // The nicknames P0, P1 and so on are what the expected feed and private lines search for.
        peer.SpawnCharacter("P" + std::to_string(i), c.peers[i]);
        peers.push_back(&peer);
    }
    ASSERT_TRUE(JoinAndSpawn(c.mode));
    // The extra one is this peer. The lookups by id below are dereferenced unchecked, so all the
    // entries must have arrived first.
    ASSERT_TRUE(RunUntil([&] { return Roster()->players.size() == c.peers.size() + 1; }));
    if (c.mode == ModeData::ModeType::TeamMatch) {
        ASSERT_EQ(Self()->GetTeam(), PlayerTeam::Blue) << "the table's teams assume we join Blue";
    }

    const int gold = game::CurrencyManager::GetCurrency(CurrencyType::GOLD);
    const int diamonds = game::CurrencyManager::GetCurrency(CurrencyType::DIAMOND);
    const int deathmatchWins = game::PlayerManager::GetDeathmatchWins();
    const int teamWins = game::PlayerManager::GetTeammatchWins();
    const int lifetimeKills = game::PlayerManager::GetKillsCount();
    const int lifetimeDeaths = game::PlayerManager::GetDeathsCount();
    const int lifetimeScore = game::PlayerManager::GetScoresCount();

    // Each victim is alive again before the next kill, because a case may kill the same peer
    // twice, as ATieRanksBelowTheEarlierEntry does with P1.
    for (const Kill& kill : c.events) {
        const int attacker =
            kill.attacker == kUs ? LocalId() : peers[static_cast<std::size_t>(kill.attacker)]->Id();
        // Read before the death, so that the wait below needs a new one: at P1's second death this
        // is 1 and the wait ends at 2.
        const int deathsBefore = [&] {
            const int victim =
                kill.victim == kUs ? LocalId() : peers[static_cast<std::size_t>(kill.victim)]->Id();
            return Roster()->GetPlayerByID(victim)->deaths;
        }();
        if (kill.victim == kUs) {
            LocalCharacter()->CallDie(attacker);
            // Our own death has to count within the call itself, so no frames are run here; a
            // peer's death has to travel and is waited for.
            ASSERT_EQ(Self()->deaths, deathsBefore + 1);
            LocalCharacter()->CallRespawnRPC();
        } else {
            ProtocolPeer& victim = *peers[static_cast<std::size_t>(kill.victim)];
            victim.Die(attacker);
            ASSERT_TRUE(
                RunUntil([&] { return Roster()->GetPlayerByID(victim.Id())->deaths == deathsBefore + 1; }));
            victim.CharacterCall(game::CharacterCalls::CallRespawnRPC);
            ASSERT_TRUE(RunUntil([&] { return !Roster()->GetPlayerByID(victim.Id())->IsDead(); }));
        }
    }
    EXPECT_EQ(Self()->kills, c.kills);
    EXPECT_EQ(Self()->deaths, c.deaths);
    EXPECT_EQ(Self()->score, c.score);
    EXPECT_EQ(game::PhotonTeamUtil::blueTeamScore, c.blueScore);
    EXPECT_EQ(game::PhotonTeamUtil::redTeamScore, c.redScore);
    if (!c.feed.empty()) {
        EXPECT_TRUE(HasLine(c.feed)) << c.feed;
    }
    if (!c.privateLine.empty()) {
        // The prefix keeps a public feed line with the same words from passing as our private
        // line.
        const bool shown = std::any_of(hudLines.begin(), hudLines.end(), [&](const std::string& line) {
            return line.starts_with("you: ") && line.find(c.privateLine) != std::string::npos;
        });
        EXPECT_TRUE(shown) << c.privateLine << " in\n" << fmt::format("{}", fmt::join(hudLines, "\n"));
    } else {
        EXPECT_FALSE(HasLine("you: "));
    }
    EXPECT_EQ(game::PlayerManager::GetKillsCount(), lifetimeKills + c.kills)
        << "enemy kills count as they happen";
    // Only enemy kills pay, so a team kill, with c.kills at 0, adds nothing. This gold is checked
    // together with the end reward below.
    const int killGold = 10 * c.kills;

    // A deathmatch is won by place, which the result reports later, so EnemyKillInADeathmatch
    // expects false here although its won is true.
    EXPECT_EQ(Room()->IsWinner(), c.mode == ModeData::ModeType::TeamMatch && c.won)
        << "nobody wins a tie, and outside a team match nobody wins by team";

    // The host ends the match; this peer pays its own rewards.
    peers[0]->RoomCall(game::RoomCalls::EndMatchRpc);
    ASSERT_TRUE(RunUntil([&] { return Room()->IsMatchOver(); }));
    const auto& result = *Room()->LastResult();
    EXPECT_EQ(result.place, c.place);
    EXPECT_EQ(result.won, c.won);
    const auto& mode = *game::GameDataBase::Instance().FindMode(c.mode);
    // A copy, so zeroing it below leaves the mode's own reward table untouched.
    ModeData::EndMatchReward row;
    if (c.mode == ModeData::ModeType::DeathMatch) {
        row = mode.GetEndMatchRewardData(c.place);
        EXPECT_EQ(game::PlayerManager::GetDeathmatchWins(), deathmatchWins + (c.place == 1 ? 1 : 0));
        EXPECT_EQ(result.reward.showGold, row.goldRewad > 0);
        EXPECT_EQ(result.reward.showDiamonds, row.diamondReward > 0);
        EXPECT_EQ(result.reward.showExperience, row.expReward > 0);
    } else {
        // The team's result picks the table and our place picks the row. Without a kill the row
        // pays nothing, even to a winner: ZeroKillsInATeamMatch takes the winners' row for place 4
        // and then clears it.
        row = c.won ? mode.GetEndMatchRewardData(c.place) : mode.GetEndMatchLoserRewardData(c.place);
        if (c.kills < 1)
            row.goldRewad = row.diamondReward = row.expReward = 0;
        EXPECT_EQ(game::PlayerManager::GetTeammatchWins(), teamWins + (c.won ? 1 : 0));
        EXPECT_TRUE(result.reward.showGold && result.reward.showDiamonds && result.reward.showExperience)
            << "a team match shows all three lines, zeros too";
    }
    EXPECT_EQ(result.reward.gold, row.goldRewad);
    EXPECT_EQ(result.reward.diamonds, row.diamondReward);
    EXPECT_EQ(result.reward.experience, row.expReward);
    EXPECT_EQ(game::CurrencyManager::GetCurrency(CurrencyType::GOLD), gold + killGold + row.goldRewad);
    EXPECT_EQ(game::CurrencyManager::GetCurrency(CurrencyType::DIAMOND), diamonds + row.diamondReward);

    // Lifetime counters: deaths and score now, the kills are not counted again; everything resets.
    EXPECT_EQ(game::PlayerManager::GetKillsCount(), lifetimeKills + c.kills);
    EXPECT_EQ(game::PlayerManager::GetDeathsCount(), lifetimeDeaths + c.deaths);
    // A negative score lowers the lifetime total: after TeamKill it is 10 less than before.
    EXPECT_EQ(game::PlayerManager::GetScoresCount(), lifetimeScore + c.score);
    for (const auto& player : Roster()->players)
        EXPECT_TRUE(player.kills == 0 && player.deaths == 0 && player.score == 0) << player.nickname;
    EXPECT_EQ(game::PhotonTeamUtil::blueTeamScore + game::PhotonTeamUtil::redTeamScore, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Score, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScoreCase>& param) {
                             return std::string(param.param.name);
                         });
