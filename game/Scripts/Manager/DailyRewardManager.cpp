/*
 * Turns a list of day rewards into rows that are claimed in order, with the stored count of taken
 * days as the position in the chain. CreateEntries builds the rows and starts one wait for each
 * untaken row; a wait makes its row interactable when both the count and the timer allow it. A
 * click runs from ClickEntry through the row's onClick to Take, which checks the count again,
 * advances it and pays. Rows and dataList share their indices, so dataList has to be filled before
 * CreateEntries and left unchanged until the next call.
 */
#include "game/Scripts/Manager/DailyRewardManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/persistence/CacheUtil.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(DailyRewardManager)

void DailyRewardManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

std::vector<DailyRewardManager::Data> DailyRewardManager::ReadDataList(engine::Resources& resources,
                                                                       std::string_view name) {
    std::vector<Data> out;
    const auto list = RewardRecordReader::LoadList(resources, name, "dataList");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        const std::string where = fmt::format("{} dataList[{}]", name, i);
        Data data;
        // The chain stops at the first field that cannot be read, so a row enters the list whole
        // or not at all.
        if (RewardRecordReader::ReadInt(row, "day", where, data.day, 1) &&
            RewardRecordReader::ReadCurrencyType(row, "currencyType", where, data.currencyType) &&
            RewardRecordReader::ReadInt(row, "rewardValue", where, data.rewardValue))
            out.push_back(data);
    }
    return out;
}

void DailyRewardManager::Initialize() {
    SetEnabled(true);
    // A list that is already filled wins over the document.
    if (dataList.empty() && !dataResource.empty())
        dataList = ReadDataList(RewardRecordReader::DefaultResources(), dataResource);
}

void DailyRewardManager::OnDestroy() {
    StopWaits();
}

int32_t DailyRewardManager::GetTakenDays() {
    return CacheUtil::Get(DailyRewardDayKey, int32_t{0});
}

void DailyRewardManager::StopWaits() {
    for (const engine::RoutineHandle& wait : waits_)
        CoroutineActions::Stop(wait);
    waits_.clear();
}

void DailyRewardManager::CreateEntries() {
    // The old waits hold row indices. Left running, one of them could make a row of the new list
    // interactable.
    StopWaits();
    entries_.clear();
    entries_.reserve(dataList.size());
    // Clicks and waits can arrive later than this call, so they capture a handle and look the
    // manager up again instead of keeping a raw pointer.
    const engine::Handle<DailyRewardManager> self = GetHandleAs<DailyRewardManager>();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        const Data& data = dataList[i];
        RewardEntryState entry;
        entry.timeKey = std::string(kDayCaptionKey);
        entry.timeValue = data.day;
        entry.rewardText = fmt::format("+{}", data.rewardValue);
        entry.iconType = data.currencyType;
        entry.interactable = false;
        const int32_t taken = GetTakenDays();
        // With 3 days taken, days 1 to 3 show as taken and get no click action, while day 4 and
        // later start locked and wait.
        entry.toggle = taken >= data.day;
        if (!entry.toggle)
            entry.onClick = [self, i] {
                if (DailyRewardManager* manager = self.Get())
                    manager->Take(i);
            };
        entries_.push_back(std::move(entry));
    }
    // The waits start once every row exists: a wait whose condition already holds acts at once.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].toggle)
            continue;
        // Copied by value, so the condition reads neither the manager nor dataList while it is
        // polled.
        const int32_t day = dataList[i].day;
        waits_.push_back(CoroutineActions::WaitForConditionAndDoAction(
            [day] { return day == GetTakenDays() + 1 && TimeManager::DailyReward::IsDayReached(); },
            [self, i] {
                if (DailyRewardManager* manager = self.Get();
                    manager != nullptr && i < manager->entries_.size())
                    manager->entries_[i].interactable = true;
            }));
    }
}

void DailyRewardManager::ClickEntry(std::size_t index) {
    if (index < entries_.size())
        entries_[index].Click();
}

void DailyRewardManager::Take(std::size_t index) {
    if (index >= dataList.size() || index >= entries_.size())
        return;
    const Data& data = dataList[index];
    // With 3 days taken only day 4 passes. A second call for day 4 finds the count at 4, expects
    // day 5 and pays nothing.
    if (data.day != GetTakenDays() + 1)
        return; // not the next day of the chain
    RewardEntryState& entry = entries_[index];
    entry.toggle = true;
    entry.interactable = false;
    // The count and the timer move in the same call. Raising the count alone would let the wait of
    // the next day succeed while the current day still counts as reached.
    CacheUtil::Add(DailyRewardDayKey, 1);
    TimeManager::DailyReward::Time_SetAsTaken(TimeSpan::FromHours(24));
    CurrencyManager::AddCurrency(data.currencyType, data.rewardValue);
}

} // namespace game
