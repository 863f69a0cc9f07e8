#pragma once
// The economy's waiting periods as saved moments: when the reward box, the free lucky box and the
// next offer fall due, and from which calendar day the daily reward, the timed rewards of the day
// and the daily quests start again.
//
// Moments are read from engine::WallClock and stored in the key-value store as the decimal text of
// Unix milliseconds ("1700000000000"). Each nested timer keeps its moment in a process-wide cache
// once it was set or first read, and answers through it from then on:
//   - "due" checks hold when now lies strictly after the moment (one millisecond is enough);
//   - calendar-day checks compare the local dates of now and of the moment, so they hold across
//     month and year ends and follow the zone the clock reports.
// A timer whose key is missing, empty or not a decimal integer (first-run initialization did not
// run for this store, or the value was damaged) logs "Probably you forgot to add key:<key> to
// FirstLaunch()" once, stores the current moment and goes on from it: the timer is due now.
//
// TimeManager is a process-wide singleton whose Initialize() writes every timer on the first run.
// The core operations are static and may also be called on the instance. Main thread only.

#include "game/Scripts/Manager/TimeMoment.h"
#include "game/Scripts/Manager/TimeSpan.h"
#include "game/Scripts/Util/Singleton.h"

#include <string>
#include <string_view>
#include <utility>

namespace game {

class TimeManager : public Singleton<TimeManager> {
public:
    static constexpr std::string_view FirstLaunchKey = "FirstLaunch";

    static TimeMoment ToDTOCurrentTime();
    static std::string ToStrCurrentTime(TimeSpan add);
    static void SaveWithCurrentTime(std::string_view key, TimeSpan add);
    static void SaveWithCurrentTime(std::string_view key) { SaveWithCurrentTime(key, TimeSpan::Zero()); }
    // The stored moment; a missing, empty or garbled value is replaced by now (see above).
    static TimeMoment DTOLoad(std::string_view key);
    static std::string StrLoad(std::string_view key);
    static void SaveWithSpecifiedValue(std::string_view key, TimeMoment moment);
    static TimeMoment AddToExist(std::string_view key, TimeSpan add);
    // (now strictly after the stored moment, the stored moment)
    static std::pair<bool, TimeMoment> IsCurrentTimeMoreThanSavedValue(std::string_view key);
    // (stored - now, or now - stored when isCurrentMore; the stored moment)
    static std::pair<TimeSpan, TimeMoment> GetSavedTimeDifference(std::string_view key, bool isCurrentMore);
    static bool IsCurrentDateTimeMore(TimeMoment cached);
    static TimeSpan GetTimeDifference(TimeMoment cached, bool isCurrentMore);

    // Diagnostic texts of the stored moments; empty while "FirstLaunch" is absent.
    static std::string RewardBoxNext();
    static std::string LuckyBoxNext();
    static std::string DailyRewardNext();
    static std::string TimeRewardNext();
    static std::string QuestTimeNext();
    static std::string OfferTimeNext();
    // The current moment in universal time.
    static std::string CurrentTime();

    // On the first run (the launch count is 0): "FirstLaunch" = "yes" and every timer = now.
    static void InitializeFirstRun();
    // Forgets every cached moment (the store was replaced; tests).
    static void ClearCaches();

    // The lobby reward box: due = now + the wait.
    class RewardBox {
    public:
        static constexpr std::string_view RewardBoxKey = "Reward Box Next";
        static void SetWaitTime(TimeSpan timeToWait);
        static bool IsRewardAvailable();
        static TimeSpan GetCurrentTimeDifference();

    private:
        friend class TimeManager;
        static inline TimeMoment _RewardBoxCache;
    };

    // The free lucky box: due = now + the wait.
    class LuckyBox {
    public:
        static constexpr std::string_view LuckyBoxKey = "Lucky Box Next";
        static void Time_SetWaitTime(TimeSpan timeToWait);
        static bool IsNewRewardAvailable();
        static TimeSpan GetCurrentTimeDifference();

    private:
        friend class TimeManager;
        static inline TimeMoment _LuckyBoxCache;
    };

    // The daily reward chain: the next day's reward is takeable from the local date of the mark.
    class DailyReward {
    public:
        static constexpr std::string_view DailyRewardKey = "Daily Reward Next";
        static void Time_SetAsTaken(TimeSpan time);
        // Today's local date is the mark's date or later.
        static bool IsDayReached();
        static TimeSpan Time_Difference();

    private:
        friend class TimeManager;
        static inline TimeMoment _DailyRewardCache;
    };

    // The reference moment of today's timed rewards.
    class TimeReward {
    public:
        static constexpr std::string_view TimeRewardKey = "Time Reward Next";
        static void Time_SetFirstTaken(TimeSpan time);
        static void Time_AddTimer(TimeSpan time);
        // Today's local date is later than the mark's date.
        static bool IsNextDayReached();
        static TimeSpan Time_Difference();

    private:
        friend class TimeManager;
        static inline TimeMoment _TimeRewardCache;
    };

    // The moment of the last daily quest reset.
    class Quest {
    public:
        static constexpr std::string_view QuestRewardKey = "Quest Reward Next";
        static void Time_SetFirstTaken(TimeSpan time);
        static bool IsNextDayReached();

    private:
        friend class TimeManager;
        static inline TimeMoment _QuestTimeCache;
    };

    // The moment the current offer expires.
    class OfferReward {
    public:
        static constexpr std::string_view OfferRewardKey = "Offer Reward Next";
        static void Time_SetNextOfferTime(TimeSpan time);
        static void Time_AddTimer(TimeSpan time);
        static bool IsNextOfferTimeReached();
        static TimeSpan Time_Difference();
        // 24 hours minus the local time of day.
        static TimeSpan Time_UntilNextDay();

    private:
        friend class TimeManager;
        static inline TimeMoment _OfferRewardCache;
    };

protected:
    void Initialize() override { InitializeFirstRun(); }

private:
    // Shared steps of the nested timers, over one cache and its key.
    static void SetFromNow(TimeMoment& cache, std::string_view key, TimeSpan duration);
    static void AddToStored(TimeMoment& cache, std::string_view key, TimeSpan duration);
    static TimeMoment Cached(TimeMoment& cache, std::string_view key);
    static bool IsDue(TimeMoment& cache, std::string_view key);
    static TimeSpan Remaining(TimeMoment& cache, std::string_view key);
    static bool IsLaterDate(TimeMoment& cache, std::string_view key);
    static std::string Diagnostic(std::string_view key);
};

} // namespace game
