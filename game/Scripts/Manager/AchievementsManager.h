#pragma once
// Achievements: lifetime goals on the profile's totals (kills, level, highest gold, wins), each
// paying a currency reward collected from its row, and reported to the game services once reached.
//
// An achievement is known by the hash of its description (TextHash); "Completed Achievement Data
// Key" + id holds 1 once its reward was collected. A reached achievement is reported every time it
// is listed (the report is idempotent) and offers its reward until it is collected, so a reward is
// never marked taken without being paid.
//
// The list is the record named by dataResource ({"dataList": [{"achievementData":
// {"achievement_string", "tittle", "description", "valueToReach", "target"}, "reward": {"type",
// "amount"}}, ...]}); achievement_string names a GooglePlayGamesID constant (or is empty) and is
// read as that constant's identifier. A scene singleton. Main thread only.

#include "game/Scripts/Manager/ProgressEntryState.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/data/Currency.h"
#include "game/data/EnumText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

class AchievementsManager : public SceneSingleton<AchievementsManager> {
public:
    static constexpr std::string_view CompletedAchievementDataKey = "Completed Achievement Data Key";
    static constexpr std::string_view kDefaultResource = "Data/Achievements/Achievements";
    static constexpr std::string_view kCompletedKey = "Completed!";

    class AchievementData {
    public:
        enum class Target : int32_t { kill = 0, levelUp = 1, money = 2, win = 3 };

        std::string achievement_string; // the game-services identifier; empty: not reported
        std::string tittle;
        std::string description;
        int32_t valueToReach = 1;
        Target target = Target::kill;

        int32_t AchievementId() const;
        // The profile's total for the target.
        int32_t GetCurrentValue() const;
        float GetProgress() const;
        // The reward was collected: flag 1, and the report.
        void Complete() const;
        // Reports the achievement as unlocked, when it has an identifier.
        void Report() const;
        bool IsReceivedAward() const;

    private:
        std::string CompletedKey() const;
    };

    struct Data {
        AchievementData achievementData;
        Currency reward;
    };

    std::string dataResource = std::string(kDefaultResource);
    std::vector<Data> dataList;
    // Rows built (once per manager instance).
    bool IsCreated = false;

    static std::vector<Data> ReadDataList(engine::Resources& resources, std::string_view name);

    void CreateEntries();
    // Rows already built are built again from the profile as it is now (after a reset of progress).
    void RebuildEntries();
    const std::vector<ProgressEntryState>& Entries() const { return entries_; }
    void ClickEntry(std::size_t index);

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;

private:
    std::vector<ProgressEntryState> entries_;
};

template <> struct EnumText<AchievementsManager::AchievementData::Target> {
    static constexpr std::array<std::string_view, 4> names{"kill", "levelUp", "money", "win"};
};

} // namespace game
