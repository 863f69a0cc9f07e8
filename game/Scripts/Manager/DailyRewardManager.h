#pragma once
// The daily reward chain: a fixed list of days, taken one after the other, at most one per local
// calendar day. The number of days taken so far is kept under "Daily Reward Day Key" and never
// reset; the day from which the next entry may be taken is the daily reward timer.
//
// CreateEntries() builds one RewardEntryState per day (the rewards view draws them): taken days
// show taken; the next day of the chain becomes takeable once its calendar day has come (checked
// at the end of every frame); clicking it pays the reward, counts the day and sets the timer to
// 24 hours from now. A click on any other entry does nothing; once every day is taken nothing
// more is offered. A missed day does not break the chain.
//
// The chain is the record named by dataResource (a document {"dataList": [{"day", "currencyType",
// "rewardValue"}, ...]}), read when the manager initializes. A scene singleton. Main thread only.

#include "engine/core/Routine.h"
#include "game/Scripts/Manager/RewardEntryState.h"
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

class DailyRewardManager : public SceneSingleton<DailyRewardManager> {
public:
    static constexpr std::string_view DailyRewardDayKey = "Daily Reward Day Key";
    static constexpr std::string_view kDefaultResource = "Data/Rewards/DailyRewards";
    static constexpr std::string_view kDayCaptionKey = "{0} Day";

    struct Data {
        int32_t day = 1;
        CurrencyData::CurrencyType currencyType = CurrencyData::CurrencyType::GOLD;
        int32_t rewardValue = 0;
    };

    std::string dataResource = std::string(kDefaultResource);
    std::vector<Data> dataList;

    // Reads a chain; rows of the wrong form are logged and left out.
    static std::vector<Data> ReadDataList(engine::Resources& resources, std::string_view name);

    // Builds the daily list anew (the previous rows and their waits are dropped).
    void CreateEntries();
    const std::vector<RewardEntryState>& Entries() const { return entries_; }
    // The entry's button, as the player presses it.
    void ClickEntry(std::size_t index);

    static int32_t GetTakenDays();

    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void Take(std::size_t index);
    void StopWaits();

    std::vector<RewardEntryState> entries_;
    std::vector<engine::RoutineHandle> waits_;
};

} // namespace game
