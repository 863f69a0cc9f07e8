#pragma once
// The timed rewards of the day: a list of entries that unlock as time passes after the day's
// cycle started, all reset on the next local calendar day. The number taken in the current cycle
// is kept under "Time Reward Timer Key"; the cycle's reference moment is the timed reward timer.
//
// CreateEntries() builds one RewardEntryState per entry once per cycle: the first `count` show
// taken; the next one becomes takeable when the time since the reference moment reaches its
// duration (checked at the end of every frame). Entries are taken in list order, so the stored
// count tells exactly which are taken after a restart. Taking the first entry of a cycle moves
// the reference to now + that entry's duration. Every frame while enabled, a later calendar day
// starts a new cycle: reference = now, count 0, the list rebuilt.
//
// The entries are the record named by dataResource ({"dataList": [{"timeOfReward": {"x": hours,
// "y": minutes, "z": seconds}, "currencyType", "rewardValue"}, ...]}). A scene singleton. Main
// thread only.

#include "engine/core/Routine.h"
#include "game/Scripts/Manager/RewardEntryState.h"
#include "game/Scripts/Manager/TimeSpan.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/data/CurrencyData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

class TimeRewardManager : public SceneSingleton<TimeRewardManager> {
public:
    static constexpr std::string_view TimeRewardTakenCountKey = "Time Reward Timer Key";
    static constexpr std::string_view kDefaultResource = "Data/Rewards/TimeRewards";
    static constexpr std::string_view kMinutesCaptionKey = "{0} Min";

    struct TimeOfReward {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
    };
    struct Data {
        TimeOfReward timeOfReward;
        TimeSpan timeSpan; // from timeOfReward when the manager initializes
        CurrencyData::CurrencyType currencyType = CurrencyData::CurrencyType::GOLD;
        int32_t rewardValue = 0;
    };

    std::string dataResource = std::string(kDefaultResource);
    std::vector<Data> dataList;

    static std::vector<Data> ReadDataList(engine::Resources& resources, std::string_view name);

    void CreateEntries();
    // Removes every timed entry.
    void ClearTimeEntry() { entries_.clear(); }
    const std::vector<RewardEntryState>& Entries() const { return entries_; }
    void ClickEntry(std::size_t index);
    bool IsCreated() const { return _isCreated; }
    // Starts a new cycle now (what a later calendar day does): reference = now, nothing taken,
    // the list rebuilt.
    void RestartCycle();

    static int32_t GetTakenCount();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Take(std::size_t index);
    void StopWaits();

    bool _isCreated = false;
    std::vector<engine::RoutineHandle> _coroutineList;
    std::vector<RewardEntryState> entries_;
};

} // namespace game
