/*
 * Stores the player's profile as single integers and strings under fixed keys, with no state of
 * its own beyond the random generator for guest nicks. Nick, level, experience, skin and the
 * acknowledged level go straight to PlayerPrefs, while the match counters and the money record go
 * through CacheUtil. Achievements are a side effect of certain calls: SetLevel, AddKillsCount and
 * GetTotalWins compare the resulting value with a milestone table. QuestManager reads the level,
 * kill, game and win totals as the basis of its quests.
 */
#include "game/Scripts/Manager/PlayerManager.h"

#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/data/ExpCalc.h"
#include "game/data/GooglePlayGamesID.h"
#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>
#include <random>

namespace game {

namespace {

// Pairs a count with a pointer to the member holding the achievement's id. The id is looked up in
// the GooglePlayGamesID instance at the time of the report, which lets the tables be compile-time
// constants.
struct Milestone {
    int32_t value;
    std::string GooglePlayGamesID::*achievement;
};

constexpr Milestone kLevelMilestones[] = {
    {1, &GooglePlayGamesID::achievement_recruit},     {5, &GooglePlayGamesID::achievement_sergeant},
    {10, &GooglePlayGamesID::achievement_lieutenant}, {25, &GooglePlayGamesID::achievement_colonel},
    {50, &GooglePlayGamesID::achievement_general},
};
constexpr Milestone kKillMilestones[] = {
    {1, &GooglePlayGamesID::achievement_initiate},  {10, &GooglePlayGamesID::achievement_cleaner},
    {50, &GooglePlayGamesID::achievement_killer},   {100, &GooglePlayGamesID::achievement_crusher},
    {250, &GooglePlayGamesID::achievement_berserk},
};
constexpr Milestone kWinMilestones[] = {
    {1, &GooglePlayGamesID::achievement_fighter},    {5, &GooglePlayGamesID::achievement_warrior},
    {10, &GooglePlayGamesID::achievement_winner},    {25, &GooglePlayGamesID::achievement_champion},
    {50, &GooglePlayGamesID::achievement_conqueror},
};

// Only an exact hit counts.
template <std::size_t N> void ReportMilestone(const Milestone (&table)[N], int32_t value) {
    // Adding 1 to 9 kills gives 10 and reports, while adding 2 gives 11, which matches no row. A
    // value that stays on a milestone is reported again each time it is passed in.
    for (const Milestone& milestone : table)
        if (milestone.value == value)
            GooglePlayGameManager::UnlockAchievement(GooglePlayGamesID::Instance().*milestone.achievement);
}

int32_t GuestNumber() {
    // The generator is static so that it is seeded once per run and later calls continue the same
    // sequence.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, 999)(generator);
}

// Saves straight after the write, as SetNick does. SetLevel, SetExp and SetLastLevelBeforeMatch
// write without a save of their own.
void SetFlushed(std::string_view key, int32_t value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

int32_t Cached(std::string_view key) {
    return CacheUtil::Get(key, int32_t{0});
}

} // namespace

void PlayerManager::SetNick(std::string_view value) {
    PlayerPrefs::SetString(PlayerNickKey, value);
    PlayerPrefs::Save();
}

std::string PlayerManager::GetNick() {
    std::string nick = PlayerPrefs::GetString(PlayerNickKey, "");
    if (!nick.empty())
        return nick;
    // The number is not padded, so 7 gives "Guest-7". Storing it at once keeps the nick the same
    // on the next read; otherwise each call would draw a new one.
    nick = fmt::format("Guest-{}", GuestNumber());
    SetNick(nick);
    return nick;
}

void PlayerManager::SetLevel(int32_t value) {
    PlayerPrefs::SetInt(PlayerLevelKey, value);
    ReportMilestone(kLevelMilestones, value);
}
int32_t PlayerManager::GetLevel() {
    return PlayerPrefs::GetInt(PlayerLevelKey, 1);
}
// Goes through SetLevel so that a level gained from experience also reports its milestone.
void PlayerManager::AddLevel() {
    SetLevel(GetLevel() + 1);
}

void PlayerManager::SetExp(int32_t value) {
    PlayerPrefs::SetInt(PlayerExpKey, value);
}
int32_t PlayerManager::GetExp() {
    return PlayerPrefs::GetInt(PlayerExpKey, 0);
}
void PlayerManager::AddExp(int32_t value) {
    // The sum is made in 64 bits because stored experience plus the gain may not fit in 32; it is
    // brought back into range when stored.
    int64_t total = static_cast<int64_t>(GetExp()) + value;
    // The need must be read before AddLevel, as it belongs to the level being completed. With a
    // need of 100, 90 experience plus 30 makes 120: the level goes up and 20 is kept. A total of
    // exactly 100 stays on the level.
    const int32_t need = ExpCalc::GetNextExp(GetLevel());
    if (total > need) {
        AddLevel();
        total -= need;
    }
    // What is left may still exceed the need of the new level; it is stored as it is and compared
    // again on the next AddExp call.
    SetExp(static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX)));
}

void PlayerManager::SetSkinIndex(int32_t value) {
    SetFlushed(PlayerSkinKey, value);
}
int32_t PlayerManager::GetSkinIndex() {
    return PlayerPrefs::GetInt(PlayerSkinKey, 1);
}
void PlayerManager::SetSkinType(int32_t value) {
    SetFlushed(PlayerSkinTypeKey, value);
}
int32_t PlayerManager::GetSkinType() {
    return PlayerPrefs::GetInt(PlayerSkinTypeKey, 0);
}

// Generates the Add, Set and Get methods of a counter that has no side effects. Each use needs the
// three matching declarations in the class. The kill counter is written out by hand below because
// its Add also checks milestones.
#define QUARRION_CACHED_COUNTER(Name, Key)                                                                   \
    void PlayerManager::Add##Name(int32_t value) {                                                           \
        CacheUtil::Add(Key, value);                                                                          \
    }                                                                                                        \
    void PlayerManager::Set##Name(int32_t value) {                                                           \
        CacheUtil::Set(Key, value);                                                                          \
    }                                                                                                        \
    int32_t PlayerManager::Get##Name() {                                                                     \
        return Cached(Key);                                                                                  \
    }

QUARRION_CACHED_COUNTER(DeathmatchWins, PlayerDeathmatchKey)
QUARRION_CACHED_COUNTER(TeammatchWins, PlayerTeammatchKey)
QUARRION_CACHED_COUNTER(DuelWins, PlayerDuelKey)
QUARRION_CACHED_COUNTER(SurvivalWins, PlayerSurvivalKey)
QUARRION_CACHED_COUNTER(BossWins, PlayerBossKey)
QUARRION_CACHED_COUNTER(SiegeWins, PlayerSiegeKey)
QUARRION_CACHED_COUNTER(BattleRoyaleWins, PlayerBattleRoyaleKey)
QUARRION_CACHED_COUNTER(CaptureFlagWins, PlayerCaptureFlagKey)
QUARRION_CACHED_COUNTER(DeathsCount, PlayerDeathsKey)
QUARRION_CACHED_COUNTER(ScoresCount, PlayerScoresKey)
QUARRION_CACHED_COUNTER(TotalGamesCount, PlayerTotalGamesKey)

#undef QUARRION_CACHED_COUNTER

int32_t PlayerManager::GetTotalWins() {
    // Eight 32-bit counters can add up to more than 32 bits hold, hence the wider sum and the
    // clamp.
    int64_t total = 0;
    for (std::string_view key : {PlayerDeathmatchKey, PlayerTeammatchKey, PlayerDuelKey, PlayerSurvivalKey,
                                 PlayerBossKey, PlayerSiegeKey, PlayerBattleRoyaleKey, PlayerCaptureFlagKey})
        total += Cached(key);
    const auto sum = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    // The Add methods for wins do not check milestones, so a win achievement is reported when
    // something reads the total. Progress reads of a win quest count as such reads.
    ReportMilestone(kWinMilestones, sum);
    return sum;
}

void PlayerManager::AddKillsCount(int32_t value) {
    CacheUtil::Add(PlayerKillsKey, value);
    // Reads the counter back after the addition, so the milestone is compared with the new total
    // and not with the amount added.
    ReportMilestone(kKillMilestones, GetKillsCount());
}
// Overwrites the total without a milestone check, unlike AddKillsCount.
void PlayerManager::SetKillsCount(int32_t value) {
    CacheUtil::Set(PlayerKillsKey, value);
}
int32_t PlayerManager::GetKillsCount() {
    return Cached(PlayerKillsKey);
}

void PlayerManager::SetMaxMoneyAmount(int32_t value) {
    CacheUtil::Set(PlayerMaxMoneyKey, value);
}
int32_t PlayerManager::GetMaxMoneyAmount() {
    return Cached(PlayerMaxMoneyKey);
}

void PlayerManager::SetLastLevelBeforeMatch(int32_t lastLevelBeforeMatch) {
    PlayerPrefs::SetInt(LastLevelBeforeMatchKey, lastLevelBeforeMatch);
}
int32_t PlayerManager::GetLastLevelBeforeMatch() {
    // The default of 0 lies below the default level of 1, so a fresh profile reads as having no
    // level acknowledged.
    return PlayerPrefs::GetInt(LastLevelBeforeMatchKey, 0);
}

} // namespace game
