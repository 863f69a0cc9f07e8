/*
 * Builds the achievement rows from a data record and the profile's current totals, and pays the
 * reward when a finished row is clicked. Initialize() loads dataList; CreateEntries() turns it
 * into entries_, with one row per item at the same index. The click callbacks rely on that shared
 * index to find both their data and their row. Progress is computed when the rows are built, so
 * later changes in the totals show only after RebuildEntries().
 */
#include "game/Scripts/Manager/AchievementsManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TextHash.h"
#include "game/data/GooglePlayGamesID.h"
#include "game/persistence/CacheUtil.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(AchievementsManager)

int32_t AchievementsManager::AchievementData::AchievementId() const {
    // The id follows the description, so editing that text gives the achievement a new key and its
    // reward counts as uncollected again. Two achievements with the same description share one
    // flag.
    return TextHash::Signed(description);
}

std::string AchievementsManager::AchievementData::CompletedKey() const {
    return fmt::format("{}{}", CompletedAchievementDataKey, AchievementId());
}

int32_t AchievementsManager::AchievementData::GetCurrentValue() const {
    switch (target) {
    case Target::kill:
        return PlayerManager::GetKillsCount();
    case Target::levelUp:
        return PlayerManager::GetLevel();
    case Target::money:
        return PlayerManager::GetMaxMoneyAmount();
    case Target::win:
        return PlayerManager::GetTotalWins();
    }
    // Reached only if target holds a value outside the enumeration.
    return 0;
}

float AchievementsManager::AchievementData::GetProgress() const {
    // A goal of zero or less counts as reached, which also keeps the division below away from
    // zero.
    if (valueToReach <= 0)
        return 1.0f;
    // Both sides are converted first, as whole-number division would turn 3 of 4 into 0 instead of
    // 0.75. A total past the goal, such as 30 of 20, gives 1.5 and is clamped to 1.
    const float progress = static_cast<float>(GetCurrentValue()) / static_cast<float>(valueToReach);
    return std::clamp(progress, 0.0f, 1.0f);
}

void AchievementsManager::AchievementData::Complete() const {
    CacheUtil::Set(CompletedKey(), int32_t{1});
    Report();
}

void AchievementsManager::AchievementData::Report() const {
    if (!achievement_string.empty())
        GooglePlayGameManager::UnlockAchievement(achievement_string);
}

bool AchievementsManager::AchievementData::IsReceivedAward() const {
    // An absent flag reads as 0, which means not collected.
    return CacheUtil::Get(CompletedKey(), int32_t{0}) == 1;
}

void AchievementsManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

// Reads row by row: a malformed row is left out and the rest still load, so positions in the
// result can differ from those in the record. A list that cannot be loaded gives an empty result.
std::vector<AchievementsManager::Data> AchievementsManager::ReadDataList(engine::Resources& resources,
                                                                         std::string_view name) {
    std::vector<Data> out;
    const auto list = RewardRecordReader::LoadList(resources, name, "dataList");
    if (!list)
        return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        const std::string where = fmt::format("{} dataList[{}]", name, i);
        if (!row.is_object() || !row.contains("achievementData") || !row["achievementData"].is_object()) {
            engine::log::Warning(RewardRecordReader::kChannel,
                                 "{}: \"achievementData\" is missing or not a record", where);
            continue;
        }
        const nlohmann::json& achievement = row["achievementData"];
        const std::string inner = where + ".achievementData";
        Data data;
        AchievementData& a = data.achievementData;
        std::string constant, target;
        // The chain stops at the first field that fails, and the whole row is then skipped. The
        // constant and the target go into local strings because both still need translating.
        if (!RewardRecordReader::ReadString(achievement, "achievement_string", inner, constant) ||
            !RewardRecordReader::ReadString(achievement, "tittle", inner, a.tittle) ||
            !RewardRecordReader::ReadString(achievement, "description", inner, a.description) ||
            !RewardRecordReader::ReadInt(achievement, "valueToReach", inner, a.valueToReach) ||
            !RewardRecordReader::ReadString(achievement, "target", inner, target) ||
            !RewardRecordReader::ReadCurrency(row, "reward", where, data.reward))
            continue;
        const auto parsed = ParseEnum<AchievementData::Target>(target);
        if (!parsed) {
            engine::log::Warning(RewardRecordReader::kChannel, "{}: \"target\" names no achievement target",
                                 inner);
            continue;
        }
        a.target = *parsed;
        if (!constant.empty()) {
            const std::string* identifier = GooglePlayGamesID::Instance().Find(constant);
            // An unknown constant costs only the report: the identifier stays empty, and the row
            // is kept with its reward.
            if (identifier == nullptr)
                engine::log::Warning(
                    RewardRecordReader::kChannel,
                    "{}: \"achievement_string\" names no game-services constant; not reported", inner);
            else
                a.achievement_string = *identifier;
        }
        out.push_back(std::move(data));
    }
    return out;
}

void AchievementsManager::Initialize() {
    SetEnabled(true);
    // A list that is already filled is kept; the resource is read only for an empty one.
    if (dataList.empty() && !dataResource.empty())
        dataList = ReadDataList(RewardRecordReader::DefaultResources(), dataResource);
}

void AchievementsManager::CreateEntries() {
    // Further calls do nothing until RebuildEntries() lowers the flag.
    if (IsCreated)
        return;
    IsCreated = true;
    entries_.clear();
    entries_.reserve(dataList.size());
    // The callbacks hold a handle instead of `this`, so a click that comes after the manager is
    // gone can be detected.
    const engine::Handle<AchievementsManager> self = GetHandleAs<AchievementsManager>();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        const Data& data = dataList[i];
        const AchievementData& achievement = data.achievementData;
        ProgressEntryState entry;
        entry.progress = achievement.GetProgress();
        const int32_t value = achievement.GetCurrentValue();
        // Three outcomes follow: reached and collected is ticked and locked, reached but
        // uncollected is clickable, and unreached shows its count and is locked.
        if (entry.progress >= 1.0f) {
            achievement.Report();
            if (achievement.IsReceivedAward()) {
                entry.toggle = true;
                entry.interactable = false;
                entry.SetProgressText(std::string(kCompletedKey), true);
            } else {
                entry.interactable = true;
                // A goal of zero or less is reached even with a negative total, so the shown count
                // is held at 0 or above.
                entry.SetProgressText(fmt::format("{}/{}", std::max(value, 0), achievement.valueToReach),
                                      false);
                // Captures the index and not references, since the row is still a local here and
                // both lists may change before the click.
                entry.onClick = [self, i] {
                    AchievementsManager* manager = self.Get();
                    if (manager == nullptr || i >= manager->entries_.size() || i >= manager->dataList.size())
                        return;
                    const Data& collected = manager->dataList[i];
                    ProgressEntryState& row = manager->entries_[i];
                    // The reward is paid before Complete() stores the flag. If the flag were
                    // stored first, an interruption between the two would lose the reward.
                    CurrencyManager::AddCurrency(collected.reward.type, collected.reward.amount);
                    // Locks the row at once, matching what a rebuild would show for a collected
                    // reward.
                    row.interactable = false;
                    row.toggle = true;
                    collected.achievementData.Complete();
                    row.SetProgressText(std::string(kCompletedKey), true);
                };
            }
        } else {
            entry.interactable = false;
            entry.SetProgressText(fmt::format("{}/{}", value, achievement.valueToReach), false);
        }
        entry.iconType = data.reward.type;
        entry.titleKey = achievement.tittle;
        entry.descriptionKey = achievement.description;
        entry.rewardText = fmt::format("{}", data.reward.amount);
        entries_.push_back(std::move(entry));
    }
}

void AchievementsManager::RebuildEntries() {
    if (!IsCreated)
        return;
    // CreateEntries() returns early while the flag is set, so it has to be lowered first. Before
    // the first build there is nothing to refresh, and the call is ignored.
    IsCreated = false;
    CreateEntries();
}

void AchievementsManager::ClickEntry(std::size_t index) {
    // An index beyond the rows is ignored, which also covers clicks before the rows exist.
    if (index < entries_.size())
        entries_[index].Click();
}

} // namespace game
