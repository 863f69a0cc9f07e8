#pragma once
// The player's persistent profile in the key-value store: nick, level and experience, the equipped
// skin, per-mode wins, lifetime kills, deaths, score and games, the highest gold balance ever held
// and the level whose level-up reward was last acknowledged. Reaching the fixed level, kill and
// win milestones reports the matching achievement to the game services.
//
// Direct keys are read and written through PlayerPrefs (some flushed at once); cached keys
// through CacheUtil. Each key always goes through the same path. No range checks: negative
// amounts are stored as they come. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class PlayerManager {
public:
    static constexpr std::string_view PlayerNickKey = "PLAYER_NICK_KEY";
    static constexpr std::string_view PlayerLevelKey = "PLAYER_LEVEL_KEY";
    static constexpr std::string_view PlayerExpKey = "PLAYER_EXP_KEY";
    static constexpr std::string_view PlayerSkinKey = "PLAYER_SKIN_KEY";
    static constexpr std::string_view PlayerSkinTypeKey = "PLAYER_SKIN_TYPE_KEY";
    static constexpr std::string_view PlayerDeathmatchKey = "Player Deathmatch Key";
    static constexpr std::string_view PlayerTeammatchKey = "Player Teammatch Key";
    static constexpr std::string_view PlayerDuelKey = "Player Duel Key";
    static constexpr std::string_view PlayerSurvivalKey = "Player Survival Key";
    static constexpr std::string_view PlayerBossKey = "Player Boss Key";
    static constexpr std::string_view PlayerSiegeKey = "Player Siege Key";
    static constexpr std::string_view PlayerBattleRoyaleKey = "Player Battle Royale Key";
    static constexpr std::string_view PlayerCaptureFlagKey = "Player Capture Flag Key";
    static constexpr std::string_view PlayerKillsKey = "Player Kills Key";
    static constexpr std::string_view PlayerDeathsKey = "Player Deaths Key";
    static constexpr std::string_view PlayerScoresKey = "Player Scores Key";
    static constexpr std::string_view PlayerTotalGamesKey = "Player Total Games Key";
    static constexpr std::string_view PlayerMaxMoneyKey = "Player Max Money Key";
    static constexpr std::string_view LastLevelBeforeMatchKey = "LastLevelBeforeMatch";

    // Nick: a stored empty nick reads as a new guest nick "Guest-<0..999>", which is then stored.
    static void SetNick(std::string_view value);
    static std::string GetNick();

    // Level: storing 1, 5, 10, 25 or 50 reports the level achievement.
    static void SetLevel(int32_t value);
    static int32_t GetLevel();
    static void AddLevel();

    // Experience within the current level. AddExp gains at most one level per call: when the
    // total is strictly above the level's need, one level is gained and the rest carried.
    static void SetExp(int32_t value);
    static int32_t GetExp();
    static void AddExp(int32_t value);

    // The equipped skin: index within its category and the category index (-1 and -1: none).
    static void SetSkinIndex(int32_t value);
    static int32_t GetSkinIndex();
    static void SetSkinType(int32_t value);
    static int32_t GetSkinType();

    static void AddDeathmatchWins(int32_t value);
    static void SetDeathmatchWins(int32_t value);
    static int32_t GetDeathmatchWins();
    static void AddTeammatchWins(int32_t value);
    static void SetTeammatchWins(int32_t value);
    static int32_t GetTeammatchWins();
    static void AddDuelWins(int32_t value);
    static void SetDuelWins(int32_t value);
    static int32_t GetDuelWins();
    static void AddSurvivalWins(int32_t value);
    static void SetSurvivalWins(int32_t value);
    static int32_t GetSurvivalWins();
    static void AddBossWins(int32_t value);
    static void SetBossWins(int32_t value);
    static int32_t GetBossWins();
    static void AddSiegeWins(int32_t value);
    static void SetSiegeWins(int32_t value);
    static int32_t GetSiegeWins();
    static void AddBattleRoyaleWins(int32_t value);
    static void SetBattleRoyaleWins(int32_t value);
    static int32_t GetBattleRoyaleWins();
    static void AddCaptureFlagWins(int32_t value);
    static void SetCaptureFlagWins(int32_t value);
    static int32_t GetCaptureFlagWins();
    // Sum of the eight win counters; a sum of exactly 1, 5, 10, 25 or 50 reports the win
    // achievement (on every read that sees it).
    static int32_t GetTotalWins();

    // Adding kills reports the kill achievement when the new total is exactly 1, 10, 50, 100 or 250.
    static void AddKillsCount(int32_t value);
    static void SetKillsCount(int32_t value);
    static int32_t GetKillsCount();
    static void AddDeathsCount(int32_t value);
    static void SetDeathsCount(int32_t value);
    static int32_t GetDeathsCount();
    static void AddScoresCount(int32_t value);
    static void SetScoresCount(int32_t value);
    static int32_t GetScoresCount();
    static void AddTotalGamesCount(int32_t value);
    static void SetTotalGamesCount(int32_t value);
    static int32_t GetTotalGamesCount();

    static void SetMaxMoneyAmount(int32_t value);
    static int32_t GetMaxMoneyAmount();

    // The last level whose level-up reward was acknowledged.
    static void SetLastLevelBeforeMatch(int32_t lastLevelBeforeMatch);
    static int32_t GetLastLevelBeforeMatch();
};

} // namespace game
