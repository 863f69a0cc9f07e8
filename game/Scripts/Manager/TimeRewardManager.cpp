/*
 * Turns a reward record into a list of rows that open one after another. Initialize prepares the
 * durations, CreateEntries builds the rows and starts one wait per untaken row, and a finished
 * wait makes its row interactable. A click leads to Take, which advances the stored count and pays
 * the currency. That count and the timer's mark are the only state that outlives the object; rows
 * and waits are rebuilt from them, also when Update sees a new day.
 */
#include "game/Scripts/Manager/TimeRewardManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/persistence/CacheUtil.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(TimeRewardManager)

void TimeRewardManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

std::vector<TimeRewardManager::Data> TimeRewardManager::ReadDataList(engine::Resources& resources,
                                                                     std::string_view name) {
    std::vector<Data> out;
    const auto list = RewardRecordReader::LoadList(resources, name, "dataList");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        const std::string where = fmt::format("{} dataList[{}]", name, i);
        Data data;
        // The order of the tests matters: indexing a const JSON object by a key it lacks is
        // undefined, so contains must come before row["timeOfReward"].
        const bool timeRead =
            row.is_object() && row.contains("timeOfReward") && row["timeOfReward"].is_object();
        if (!timeRead) {
            RewardRecordReader::ReadInt(row, "timeOfReward", where,
                                        data.timeOfReward.hours); // logs the fault
            continue;
        }
        const nlohmann::json& time = row["timeOfReward"];
        const std::string timeWhere = where + ".timeOfReward";
        // The chain stops at the first failed read, and the row is then dropped whole while later
        // rows are still read. Hours may reach 8760 (24 * 365); minutes and seconds stop at 59.
        if (RewardRecordReader::ReadInt(time, "x", timeWhere, data.timeOfReward.hours, 0, 24 * 365) &&
            RewardRecordReader::ReadInt(time, "y", timeWhere, data.timeOfReward.minutes, 0, 59) &&
            RewardRecordReader::ReadInt(time, "z", timeWhere, data.timeOfReward.seconds, 0, 59) &&
            RewardRecordReader::ReadCurrencyType(row, "currencyType", where, data.currencyType) &&
            RewardRecordReader::ReadInt(row, "rewardValue", where, data.rewardValue))
            out.push_back(data);
    }
    return out;
}

void TimeRewardManager::Initialize() {
    // A list that is already filled wins over the resource. The loop below computes timeSpan for
    // either source, and it must run before CreateEntries, whose waits use it.
    if (dataList.empty() && !dataResource.empty())
        dataList = ReadDataList(RewardRecordReader::DefaultResources(), dataResource);
    for (Data& data : dataList)
        data.timeSpan =
            TimeSpan(data.timeOfReward.hours, data.timeOfReward.minutes, data.timeOfReward.seconds);
    // CreateEntries enables the component again. Until then Update stays off, so a new day cannot
    // build the rows before they are first asked for.
    SetEnabled(false);
}

void TimeRewardManager::OnDestroy() {
    StopWaits();
}

int32_t TimeRewardManager::GetTakenCount() {
    return CacheUtil::Get(TimeRewardTakenCountKey, int32_t{0});
}

void TimeRewardManager::StopWaits() {
    for (const engine::RoutineHandle& wait : _coroutineList)
        CoroutineActions::Stop(wait);
    _coroutineList.clear();
}

void TimeRewardManager::CreateEntries() {
    // Repeated calls within a cycle keep the existing rows and waits. A rebuild needs _isCreated
    // cleared first, as RestartCycle does.
    if (_isCreated)
        return;
    _isCreated = true;
    SetEnabled(true);
    StopWaits();
    entries_.clear();
    entries_.reserve(dataList.size());
    // The callbacks hold a handle instead of this and check Get() before use, so one that runs
    // after the manager is gone does nothing.
    const engine::Handle<TimeRewardManager> self = GetHandleAs<TimeRewardManager>();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        const Data& data = dataList[i];
        const int32_t count = GetTakenCount();
        RewardEntryState entry;
        // With a count of 2, rows 0 and 1 show as taken and get no click action; row 2 and later
        // ones get one.
        entry.toggle = static_cast<int64_t>(i) < count;
        entry.interactable = false;
        if (!entry.toggle) {
            entry.onClick = [self, i] {
                if (TimeRewardManager* manager = self.Get())
                    manager->Take(i);
            };
        }
        entry.iconType = data.currencyType;
        entry.rewardText = fmt::format("+{}", data.rewardValue);
        entry.timeKey = std::string(kMinutesCaptionKey);
        // 1:30:20 shows as 90. Seconds are missing from the caption but still count in the wait.
        entry.timeValue = data.timeOfReward.hours * 60 + data.timeOfReward.minutes;
        entries_.push_back(std::move(entry));
    }
    // The waits start once every row exists: a wait whose condition already holds acts at once.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].toggle)
            continue;
        const double waitSeconds = dataList[i].timeSpan.TotalSeconds();
        const auto position = static_cast<int64_t>(i);
        // Time_Difference is mark minus now, so its negation is the time elapsed: with a mark at
        // 10:00 and a 300 second wait this holds from 10:05. The count is read on each check, so a
        // later row stays closed until the rows before it are taken.
        _coroutineList.push_back(CoroutineActions::WaitForConditionAndDoAction(
            [waitSeconds, position] {
                return position == GetTakenCount() &&
                       -TimeManager::TimeReward::Time_Difference().TotalSeconds() >= waitSeconds;
            },
            [self, i] {
                // ClearTimeEntry can empty the rows while waits still run, hence the index check.
                if (TimeRewardManager* manager = self.Get();
                    manager != nullptr && i < manager->entries_.size())
                    manager->entries_[i].interactable = true;
            }));
    }
}

void TimeRewardManager::ClickEntry(std::size_t index) {
    if (index < entries_.size())
        entries_[index].Click();
}

void TimeRewardManager::Take(std::size_t index) {
    if (index >= dataList.size() || index >= entries_.size())
        return;
    if (static_cast<int64_t>(index) != GetTakenCount())
        return; // entries are taken in order, so the count alone tells which are taken
    const Data& data = dataList[index];
    RewardEntryState& entry = entries_[index];
    entry.toggle = true;
    entry.interactable = false;
    entry.onClick = nullptr; // taken once per cycle
    // Must run before the count is raised, so that only the first take moves the mark. Taking a 5
    // minute row at 10:00 sets the mark to 10:05, and a following 10 minute row then opens at
    // 10:15.
    if (GetTakenCount() == 0)
        TimeManager::TimeReward::Time_SetFirstTaken(data.timeSpan);
    CacheUtil::Add(TimeRewardTakenCountKey, 1);
    CurrencyManager::AddCurrency(data.currencyType, data.rewardValue);
}

void TimeRewardManager::Update() {
    if (TimeManager::TimeReward::IsNextDayReached())
        RestartCycle();
}

// The order matters. Moving the mark to now makes IsNextDayReached false again, so the restart
// does not repeat next frame. The count must be 0 and _isCreated false before CreateEntries, which
// reads both.
void TimeRewardManager::RestartCycle() {
    TimeManager::TimeReward::Time_SetFirstTaken(TimeSpan::Zero());
    CacheUtil::Set(TimeRewardTakenCountKey, int32_t{0});
    ClearTimeEntry();
    _isCreated = false;
    StopWaits();
    CreateEntries();
}

} // namespace game
