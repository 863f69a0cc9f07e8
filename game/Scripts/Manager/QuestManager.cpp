/*
 * Runs daily quests that measure progress as the growth of lifetime totals kept by PlayerManager.
 * Each quest stores a baseline and a completion flag in the key-value store, and starting a quest
 * over means moving the baseline up to the present total. Initialize loads the quests, gives new
 * ones a baseline and starts a new day if one is due. CreateEntries then turns the quests into
 * rows for the view and enables Update, which restarts the cycle when the next day arrives. Rows
 * and quests are matched by index, so entries_ has to keep the order of dataList.
 */
#include "game/Scripts/Manager/QuestManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TextHash.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/persistence/CacheUtil.h"
#include "game/persistence/PlayerPrefs.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(QuestManager)

int32_t QuestManager::QuestData::QuestId() const {
    // The description serves as the quest's identity, so its position in the list can change
    // without losing progress. Editing the description makes it a new quest with no baseline, and
    // two quests with the same description share their stored state.
    return TextHash::Signed(description);
}

std::string QuestManager::QuestData::BaselineKey() const {
    return fmt::format("{}{}", SavedQuestDataKey, QuestId());
}

std::string QuestManager::QuestData::CompletedKey() const {
    return fmt::format("{}{}", CompletedQuestDataKey, QuestId());
}

int32_t QuestManager::QuestData::CountedTotal() const {
    switch (target) {
    case Target::kill:
        return PlayerManager::GetKillsCount();
    case Target::game:
        return PlayerManager::GetTotalGamesCount();
    case Target::win:
        return PlayerManager::GetTotalWins();
    case Target::levelUp:
        return PlayerManager::GetLevel();
    }
    // Reached when target holds a value outside the four named ones.
    return 0;
}

int32_t QuestManager::QuestData::GetCurrentValue() const {
    const int32_t total = CountedTotal();
    // The present total is also the fallback for a missing baseline, which makes such a quest read
    // 0. With 120 kills and a baseline of 115, the value is 5. The subtraction is done in 64 bits
    // because the two may have opposite signs.
    const int64_t value = static_cast<int64_t>(total) - CacheUtil::Get(BaselineKey(), total);
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float QuestManager::QuestData::GetProgress() const {
    // A goal of zero or less counts as reached, which also keeps the division below away from
    // zero.
    if (valueToReach <= 0)
        return 1.0f;
    const float progress = static_cast<float>(GetCurrentValue()) / static_cast<float>(valueToReach);
    // The lower bound matters when a total was set below its baseline, as that makes the current
    // value negative. The upper bound holds 7 of 5 at a full bar.
    return std::clamp(progress, 0.0f, 1.0f);
}

void QuestManager::QuestData::ResetProgress() const {
    // Both values belong together: a new baseline with the old completion flag would show the
    // quest as already rewarded once its goal is reached again.
    CacheUtil::Set(BaselineKey(), CountedTotal());
    CacheUtil::Set(CompletedKey(), int32_t{0});
}

bool QuestManager::QuestData::HasBaseline() const {
    return PlayerPrefs::HasKey(BaselineKey());
}

void QuestManager::QuestData::Complete() const {
    CacheUtil::Set(CompletedKey(), int32_t{1});
}

bool QuestManager::QuestData::IsComplete() const {
    return CacheUtil::Get(CompletedKey(), int32_t{0}) == 1;
}

void QuestManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

// Returns the rows that could be read in full, in record order. A bad row is left out and the rest
// are kept; a list that cannot be loaded gives an empty result.
std::vector<QuestManager::Data> QuestManager::ReadDataList(engine::Resources& resources,
                                                           std::string_view name) {
    std::vector<Data> out;
    const auto list = RewardRecordReader::LoadList(resources, name, "dataList");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        const std::string where = fmt::format("{} dataList[{}]", name, i);
        if (!row.is_object() || !row.contains("questData") || !row["questData"].is_object()) {
            engine::log::Warning(RewardRecordReader::kChannel, "{}: \"questData\" is missing or not a record",
                                 where);
            continue;
        }
        const nlohmann::json& quest = row["questData"];
        const std::string questWhere = where + ".questData";
        Data data;
        std::string target;
        if (!RewardRecordReader::ReadInt(quest, "valueToReach", questWhere, data.questData.valueToReach) ||
            !RewardRecordReader::ReadString(quest, "description", questWhere, data.questData.description) ||
            !RewardRecordReader::ReadString(quest, "target", questWhere, target) ||
            !RewardRecordReader::ReadCurrency(row, "reward", where, data.reward))
            continue;
        // The target arrives as text and must match an enumerator, so a misspelt one drops the
        // quest instead of counting the wrong total.
        const auto parsed = ParseEnum<QuestData::Target>(target);
        if (!parsed) {
            engine::log::Warning(RewardRecordReader::kChannel, "{}: \"target\" names no quest target",
                                 questWhere);
            continue;
        }
        data.questData.target = *parsed;
        out.push_back(std::move(data));
    }
    return out;
}

void QuestManager::Initialize() {
    if (dataList.empty() && !dataResource.empty())
        dataList = ReadDataList(RewardRecordReader::DefaultResources(), dataResource);
    // A quest with no baseline yet (the first day, or a quest added since) counts from now on;
    // without one it would read 0 whatever the player does until the next day.
    for (const Data& data : dataList)
        if (!data.questData.HasBaseline())
            data.questData.ResetProgress();
    // A new day starts the quests over when the lobby starts, so that what is played before the
    // quest view is first opened that day counts for the new day.
    StartNewDayIfDue();
    // Nothing needs Update before the rows exist; CreateEntries turns it on.
    SetEnabled(false);
}

// Restarts the quests without touching the rows, which is enough during Initialize since none have
// been built yet. Returns true when a new day was started.
bool QuestManager::StartNewDayIfDue() {
    if (!TimeManager::Quest::IsNextDayReached())
        return false;
    TimeManager::Quest::Time_SetFirstTaken(TimeSpan::Zero());
    ResetEveryQuest();
    return true;
}

void QuestManager::ResetEveryQuest() const {
    for (const Data& data : dataList)
        data.questData.ResetProgress();
}

// Starts the quests over whether or not a new day is due; Update makes that check before calling.
// Rows are rebuilt if the view had already created them, and otherwise are left for the first
// CreateEntries.
void QuestManager::RestartCycle() {
    // Moves the time mark to the new cycle. If it stayed where it was, Update would find the next
    // day reached again on the following frame and restart once more.
    TimeManager::Quest::Time_SetFirstTaken(TimeSpan::Zero());
    ResetEveryQuest();
    if (!_isCreated)
        return;
    ClearEntries();
    // CreateEntries does nothing while this flag is set, so it must be cleared first.
    _isCreated = false;
    CreateEntries();
}

// Builds one row per quest from the progress at this moment. The rows are a snapshot: Update does
// not refresh them while the same day lasts.
void QuestManager::CreateEntries() {
    if (_isCreated)
        return;
    _isCreated = true;
    SetEnabled(true);
    entries_.clear();
    entries_.reserve(dataList.size());
    // The click handlers are stored in the rows and may run much later, so they hold a handle and
    // an index rather than pointers to the manager or a row.
    const engine::Handle<QuestManager> self = GetHandleAs<QuestManager>();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        const Data& data = dataList[i];
        ProgressEntryState entry;
        entry.progress = data.questData.GetProgress();
        const std::string counted =
            fmt::format("{}/{}", data.questData.GetCurrentValue(), data.questData.valueToReach);
        // Completion needs both the goal and the stored flag. A quest at 5 of 5 without the flag
        // takes the other branch and gets an active button, while one at 3 of 5 has progress 0.6
        // and an inactive button.
        if (entry.progress >= 1.0f && data.questData.IsComplete()) {
            entry.toggle = true;
            entry.interactable = false;
            entry.SetProgressText(std::string(kCompletedKey), true);
        } else {
            entry.toggle = false;
            entry.interactable = entry.progress >= 1.0f;
            entry.SetProgressText(counted, false);
            // Pays, then records the completion.
            entry.onClick = [self, i] {
                QuestManager* manager = self.Get();
                // The manager may be gone by the time of the click, or the lists may have become
                // shorter, so both are checked before the index is used.
                if (manager == nullptr || i >= manager->entries_.size() || i >= manager->dataList.size())
                    return;
                const Data& quest = manager->dataList[i];
                ProgressEntryState& row = manager->entries_[i];
                CurrencyManager::AddCurrency(quest.reward.type, quest.reward.amount);
                // Click() tests this field, so a second press on the same row pays nothing. The
                // stored completion flag below does the same for rows built later.
                row.interactable = false;
                row.toggle = true;
                quest.questData.Complete();
                row.SetProgressText(std::string(kCompletedKey), true);
            };
        }
        entry.iconType = data.reward.type;
        entry.descriptionKey = data.questData.description;
        entry.rewardText = fmt::format("{}", data.reward.amount);
        entries_.push_back(std::move(entry));
    }
}

void QuestManager::ClickEntry(std::size_t index) {
    // An index past the end is ignored. Going through Click() keeps the button's own check, so a
    // row that is unfinished or already taken does not pay.
    if (index < entries_.size())
        entries_[index].Click();
}

void QuestManager::Update() {
    if (TimeManager::Quest::IsNextDayReached())
        RestartCycle();
}

} // namespace game
