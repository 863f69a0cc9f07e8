/*
 * Loads the reward box's delay and payout from a JSON record and drives its timer. Initialize
 * fills the fields once through ReadData, and RewardSuccessAction later pays from them and starts
 * the next wait. The remaining time is held by TimeManager::RewardBox, not here, so the
 * availability and text queries are static and need no loaded record.
 */
#include "game/Scripts/Manager/RewardBoxManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/audio/AudioManager.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(RewardBoxManager)

void RewardBoxManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

bool RewardBoxManager::ReadData(engine::Resources& resources, std::string_view name) {
    const auto document = resources.LoadJson(name);
    if (!document || !document->is_object()) {
        engine::log::Warning(RewardRecordReader::kChannel, "{}: the record is missing or not a JSON object",
                             name);
        return false;
    }
    // One year of 365 days, 8760 hours, is the longest hour part accepted.
    constexpr int32_t kMaxHours = 24 * 365;
    int32_t hours = 0, minutes = 0, seconds = 0;
    Currency read;
    // Values go into locals first and the chain stops at the first bad field, so a half-valid
    // record never mixes with the current settings.
    if (!RewardRecordReader::ReadInt(*document, "delayInHours", name, hours, 0, kMaxHours) ||
        !RewardRecordReader::ReadInt(*document, "delayInMinutes", name, minutes, 0, 59) ||
        !RewardRecordReader::ReadInt(*document, "delayInSeconds", name, seconds, 0, 59) ||
        !RewardRecordReader::ReadCurrency(*document, "reward", name, read))
        return false;
    delayInHours = hours;
    delayInMinutes = minutes;
    delayInSeconds = seconds;
    reward = read;
    return true;
}

void RewardBoxManager::Initialize() {
    // The result is ignored: with an empty name or a bad record the fields keep the values they
    // had.
    if (!dataResource.empty())
        ReadData(RewardRecordReader::DefaultResources(), dataResource);
}

void RewardBoxManager::RewardSuccessAction() {
    CurrencyManager::AddCurrency(reward.type, reward.amount);
    TimeManager::RewardBox::SetWaitTime(Delay());
    // Sound is optional; without an audio manager the reward is still paid and the wait still
    // restarts.
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySound(audio->buttonShopSound);
}

void RewardBoxManager::SetTime() {
    TimeManager::RewardBox::SetWaitTime(TimeSpan(1, 0, 0));
}

void RewardBoxManager::ResetTime() {
    TimeManager::RewardBox::SetWaitTime(TimeSpan(0, 0, 3));
}

bool RewardBoxManager::IsRewardAvailable() {
    return TimeManager::RewardBox::IsRewardAvailable();
}

std::string RewardBoxManager::TimerText() {
    const TimeSpan left = TimeManager::RewardBox::GetCurrentTimeDifference();
    // Each part is padded to two digits, so three seconds left reads 00:00:03.
    return fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
}

} // namespace game
