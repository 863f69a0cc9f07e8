#pragma once
// Daily quests: short goals counted from the start of the day's cycle (kill N enemies today, play
// N games, win N times, gain N levels), each paying a currency reward collected from its row.
//
// A quest is known by the hash of its description (TextHash). Its baseline (the counted total at
// the start of the cycle) lives under "Progress Quest Data Key" + id, its collected flag under
// "Completed Quest Data Key" + id (cached store access). The cycle starts again on the first frame
// of a later local calendar day (the quest timer): every baseline becomes the current total, every
// flag 0, and the rows are rebuilt.
//
// The list is the record named by dataResource ({"dataList": [{"questData": {"valueToReach",
// "description", "target"}, "reward": {"type", "amount"}}, ...]}). A scene singleton whose frame
// check runs only once rows exist. Main thread only.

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

class QuestManager : public SceneSingleton<QuestManager> {
public:
    static constexpr std::string_view SavedQuestDataKey = "Progress Quest Data Key";
    static constexpr std::string_view CompletedQuestDataKey = "Completed Quest Data Key";
    static constexpr std::string_view kDefaultResource = "Data/Quests/Quests";
    static constexpr std::string_view kCompletedKey = "Completed!";

    class QuestData {
    public:
        enum class Target : int32_t { kill = 0, game = 1, win = 2, levelUp = 3 };

        int32_t valueToReach = 1;
        std::string description;
        Target target = Target::kill;

        int32_t QuestId() const;
        // The counted total now minus the baseline (0 when no baseline is stored).
        int32_t GetCurrentValue() const;
        // value / valueToReach in [0, 1]; 1 when valueToReach <= 0.
        float GetProgress() const;
        // A new cycle: the current total becomes the baseline, the flag 0.
        void ResetProgress() const;
        void Complete() const;
        bool IsComplete() const;
        int32_t CountedTotal() const;
        // Whether a baseline has been stored for this quest.
        bool HasBaseline() const;

    private:
        std::string BaselineKey() const;
        std::string CompletedKey() const;
    };

    struct Data {
        QuestData questData;
        Currency reward;
    };

    std::string dataResource = std::string(kDefaultResource);
    std::vector<Data> dataList;

    static std::vector<Data> ReadDataList(engine::Resources& resources, std::string_view name);

    // Builds the rows once per cycle and turns the frame check on.
    void CreateEntries();
    // Removes every row (the quest view's ClearEntries).
    void ClearEntries() { entries_.clear(); }
    const std::vector<ProgressEntryState>& Entries() const { return entries_; }
    void ClickEntry(std::size_t index);
    bool IsCreated() const { return _isCreated; }
    // Starts the quests over from the profile's totals now (a new day, or a reset of progress):
    // the cycle starts now, every baseline is the current total and every flag 0; rows already
    // built are built again.
    void RestartCycle();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;
    void Update() override;

private:
    // Starts a new quest day when the calendar day has changed; true when it did.
    bool StartNewDayIfDue();
    void ResetEveryQuest() const;

    bool _isCreated = false;
    std::vector<ProgressEntryState> entries_;
};

template <> struct EnumText<QuestManager::QuestData::Target> {
    static constexpr std::array<std::string_view, 4> names{"kill", "game", "win", "levelUp"};
};

} // namespace game
