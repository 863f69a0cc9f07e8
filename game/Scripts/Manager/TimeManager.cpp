/*
 * Stores moments as text in PlayerPrefs under a key and runs the nested timers on top of them.
 * Each nested timer hands its own cache and key to shared helpers: SetFromNow and AddToStored
 * write cache and store together, while IsDue, Remaining and IsLaterDate read through Cached,
 * which goes to the store only while the cache is unset. The key-based functions such as
 * SaveWithSpecifiedValue and AddToExist know nothing of the caches. Writing a timer's key through
 * them directly therefore leaves a filled cache at its old moment until ClearCaches runs.
 */
#include "game/Scripts/Manager/TimeManager.h"

#include "engine/core/Log.h"
#include "game/Scripts/Manager/LaunchManager.h"
#include "game/persistence/PlayerPrefs.h"

namespace game {

namespace {

constexpr std::string_view kChannel = "TimeManager";

} // namespace

TimeMoment TimeManager::ToDTOCurrentTime() {
    return TimeMoment::Now();
}

std::string TimeManager::ToStrCurrentTime(TimeSpan add) {
    return (ToDTOCurrentTime() + add).ToStored();
}

void TimeManager::SaveWithCurrentTime(std::string_view key, TimeSpan add) {
    PlayerPrefs::SetString(key, ToStrCurrentTime(add));
}

// A load can also write: text that does not parse is replaced in the store, so callers get a
// usable moment without checking for failure.
TimeMoment TimeManager::DTOLoad(std::string_view key) {
    const std::string stored = StrLoad(key);
    if (const auto moment = TimeMoment::FromStored(stored))
        return *moment;
    // An absent key and a stored empty text both arrive here as empty. The other message quotes at
    // most 40 characters of the bad value, to keep the log line short.
    if (stored.empty())
        engine::log::Warning(kChannel, "Probably you forgot to add key:{} to FirstLaunch()", key);
    else
        engine::log::Warning(
            kChannel, "Probably you forgot to add key:{} to FirstLaunch() (the stored \"{}\" is not a time)",
            key, stored.substr(0, 40));
    // Go on from now, so the timer is due at once instead of failing on every frame.
    const TimeMoment now = ToDTOCurrentTime();
    // Storing the replacement fixes the moment. Without it each load would return a new now, and
    // the timer would slide along with the clock.
    SaveWithSpecifiedValue(key, now);
    return now;
}

std::string TimeManager::StrLoad(std::string_view key) {
    return PlayerPrefs::GetString(key, "");
}

void TimeManager::SaveWithSpecifiedValue(std::string_view key, TimeMoment moment) {
    PlayerPrefs::SetString(key, moment.ToStored());
}

// Adds to the stored moment, not to now: a stored 1000 plus 500 ms gives 1500 however late it is.
// For a missing key DTOLoad supplies now, so the result is now plus the span.
TimeMoment TimeManager::AddToExist(std::string_view key, TimeSpan add) {
    const TimeMoment result = DTOLoad(key) + add;
    SaveWithSpecifiedValue(key, result);
    return result;
}

// Loads once, so the flag and the returned moment belong to the same stored value even if the load
// had to replace it.
std::pair<bool, TimeMoment> TimeManager::IsCurrentTimeMoreThanSavedValue(std::string_view key) {
    const TimeMoment saved = DTOLoad(key);
    return {IsCurrentDateTimeMore(saved), saved};
}

std::pair<TimeSpan, TimeMoment> TimeManager::GetSavedTimeDifference(std::string_view key,
                                                                    bool isCurrentMore) {
    const TimeMoment saved = DTOLoad(key);
    return {GetTimeDifference(saved, isCurrentMore), saved};
}

// Equal moments give false. One millisecond past gives 1/3,600,000 of an hour, which stays above
// 0.0 because TotalHours divides as floating point.
bool TimeManager::IsCurrentDateTimeMore(TimeMoment cached) {
    return (ToDTOCurrentTime() - cached).TotalHours() > 0.0;
}

// The result is signed and not clamped. With a moment of 10:00 and now at 10:05, isCurrentMore
// gives +5 minutes and the other direction gives -5 minutes.
TimeSpan TimeManager::GetTimeDifference(TimeMoment cached, bool isCurrentMore) {
    const TimeMoment now = ToDTOCurrentTime();
    return isCurrentMore ? now - cached : cached - now;
}

// Parses the stored text itself instead of calling DTOLoad, so showing a diagnostic neither logs
// nor changes a timer. A value that does not parse gives an empty text. It shows the store, not
// the cache.
std::string TimeManager::Diagnostic(std::string_view key) {
    if (!PlayerPrefs::HasKey(FirstLaunchKey))
        return {};
    const auto moment = TimeMoment::FromStored(StrLoad(key));
    return moment ? moment->ToDiagnosticText() : std::string();
}

std::string TimeManager::RewardBoxNext() {
    return Diagnostic(RewardBox::RewardBoxKey);
}
std::string TimeManager::LuckyBoxNext() {
    return Diagnostic(LuckyBox::LuckyBoxKey);
}
std::string TimeManager::DailyRewardNext() {
    return Diagnostic(DailyReward::DailyRewardKey);
}
std::string TimeManager::TimeRewardNext() {
    return Diagnostic(TimeReward::TimeRewardKey);
}
std::string TimeManager::QuestTimeNext() {
    return Diagnostic(Quest::QuestRewardKey);
}
std::string TimeManager::OfferTimeNext() {
    return Diagnostic(OfferReward::OfferRewardKey);
}
std::string TimeManager::CurrentTime() {
    return ToDTOCurrentTime().ToDiagnosticText(true);
}

void TimeManager::InitializeFirstRun() {
    if (!LaunchManager::IsFirstLaunch())
        return;
    PlayerPrefs::SetString(FirstLaunchKey, "yes");
    // Only the store is written here. The caches fill from it at the first read of each timer.
    for (std::string_view key :
         {RewardBox::RewardBoxKey, LuckyBox::LuckyBoxKey, DailyReward::DailyRewardKey,
          TimeReward::TimeRewardKey, Quest::QuestRewardKey, OfferReward::OfferRewardKey})
        SaveWithCurrentTime(key, TimeSpan::Zero());
}

// A default moment is 0, which Cached takes as unset, so the next read of each timer loads from
// the store again. The stored values stay as they are.
void TimeManager::ClearCaches() {
    RewardBox::_RewardBoxCache = {};
    LuckyBox::_LuckyBoxCache = {};
    DailyReward::_DailyRewardCache = {};
    TimeReward::_TimeRewardCache = {};
    Quest::_QuestTimeCache = {};
    OfferReward::_OfferRewardCache = {};
}

// Counts from now and drops the previous mark: setting one hour twice in a row leaves one hour to
// wait, not two.
void TimeManager::SetFromNow(TimeMoment& cache, std::string_view key, TimeSpan duration) {
    cache = ToDTOCurrentTime() + duration;
    SaveWithCurrentTime(key, duration);
}

// Extends from the stored mark and takes the cache from the value just saved, so both hold the
// same moment.
void TimeManager::AddToStored(TimeMoment& cache, std::string_view key, TimeSpan duration) {
    cache = AddToExist(key, duration);
}

TimeMoment TimeManager::Cached(TimeMoment& cache, std::string_view key) {
    // The first read may go through DTOLoad's replacement of a bad value. Later reads skip the
    // store and its text parsing, which matters for checks made every frame.
    if (!cache.IsSet())
        cache = DTOLoad(key);
    return cache;
}

bool TimeManager::IsDue(TimeMoment& cache, std::string_view key) {
    return IsCurrentDateTimeMore(Cached(cache, key));
}

// Positive while the moment lies ahead, negative once it has passed. TimeRewardManager negates it
// to get the time elapsed since the mark.
TimeSpan TimeManager::Remaining(TimeMoment& cache, std::string_view key) {
    return GetTimeDifference(Cached(cache, key), false);
}

// Compares dates, not elapsed time: a mark at 23:59 is passed two minutes later at 00:01, while a
// mark at 00:01 still fails at 23:59 the same day.
bool TimeManager::IsLaterDate(TimeMoment& cache, std::string_view key) {
    return ToDTOCurrentTime().LocalDayNumber() > Cached(cache, key).LocalDayNumber();
}

// RewardBox
void TimeManager::RewardBox::SetWaitTime(TimeSpan timeToWait) {
    SetFromNow(_RewardBoxCache, RewardBoxKey, timeToWait);
}
bool TimeManager::RewardBox::IsRewardAvailable() {
    return IsDue(_RewardBoxCache, RewardBoxKey);
}
TimeSpan TimeManager::RewardBox::GetCurrentTimeDifference() {
    return Remaining(_RewardBoxCache, RewardBoxKey);
}

// LuckyBox
void TimeManager::LuckyBox::Time_SetWaitTime(TimeSpan timeToWait) {
    SetFromNow(_LuckyBoxCache, LuckyBoxKey, timeToWait);
}
bool TimeManager::LuckyBox::IsNewRewardAvailable() {
    return IsDue(_LuckyBoxCache, LuckyBoxKey);
}
TimeSpan TimeManager::LuckyBox::GetCurrentTimeDifference() {
    return Remaining(_LuckyBoxCache, LuckyBoxKey);
}

// DailyReward
void TimeManager::DailyReward::Time_SetAsTaken(TimeSpan time) {
    SetFromNow(_DailyRewardCache, DailyRewardKey, time);
}
bool TimeManager::DailyReward::IsDayReached() {
    // Holds from local midnight of the mark's date. With a mark at 18:00 today it is already true
    // in the morning, while Time_Difference still reports hours left.
    return ToDTOCurrentTime().LocalDayNumber() >= Cached(_DailyRewardCache, DailyRewardKey).LocalDayNumber();
}
TimeSpan TimeManager::DailyReward::Time_Difference() {
    return Remaining(_DailyRewardCache, DailyRewardKey);
}

// TimeReward
void TimeManager::TimeReward::Time_SetFirstTaken(TimeSpan time) {
    SetFromNow(_TimeRewardCache, TimeRewardKey, time);
}
void TimeManager::TimeReward::Time_AddTimer(TimeSpan time) {
    AddToStored(_TimeRewardCache, TimeRewardKey, time);
}
bool TimeManager::TimeReward::IsNextDayReached() {
    return IsLaterDate(_TimeRewardCache, TimeRewardKey);
}
TimeSpan TimeManager::TimeReward::Time_Difference() {
    return Remaining(_TimeRewardCache, TimeRewardKey);
}

// Quest
void TimeManager::Quest::Time_SetFirstTaken(TimeSpan time) {
    SetFromNow(_QuestTimeCache, QuestRewardKey, time);
}
bool TimeManager::Quest::IsNextDayReached() {
    return IsLaterDate(_QuestTimeCache, QuestRewardKey);
}

// OfferReward
void TimeManager::OfferReward::Time_SetNextOfferTime(TimeSpan time) {
    SetFromNow(_OfferRewardCache, OfferRewardKey, time);
}
void TimeManager::OfferReward::Time_AddTimer(TimeSpan time) {
    AddToStored(_OfferRewardCache, OfferRewardKey, time);
}
bool TimeManager::OfferReward::IsNextOfferTimeReached() {
    return IsDue(_OfferRewardCache, OfferRewardKey);
}
TimeSpan TimeManager::OfferReward::Time_Difference() {
    return Remaining(_OfferRewardCache, OfferRewardKey);
}
TimeSpan TimeManager::OfferReward::Time_UntilNextDay() {
    // One clock reading supplies hour, minute and second, so they cannot come from different sides
    // of a minute or midnight.
    const engine::LocalDateTime local = ToDTOCurrentTime().Local();
    // At 21:30:15 this gives 2:29:45, and at 00:00:00 a full 24 hours. Milliseconds are left out,
    // and the offer's own mark plays no part.
    return TimeSpan::FromHours(24) - TimeSpan(local.hour, local.minute, local.second);
}

} // namespace game
