/*
 * Checks the timers that decide when rewards fall due, against a frozen wall clock that the tests
 * move by hand. A setter stores a moment as text in the profile's store and keeps it in a cache;
 * the availability checks then compare that moment with the current time. Some timers are due
 * strictly after their moment, others go by the local calendar date. ClearCaches() stands in for a
 * restart, because the next check must read the stored text again. Missing and unreadable values
 * are covered too.
 */
#include "game/Scripts/Manager/TimeManager.h"

#include "engine/core/Engine.h"
#include "tests/game/Manager/ManagerFixture.h"
#include "tests/game/Util/LogCapture.h"

#include <functional>
#include <string>

using game::TimeManager;
using game::TimeMoment;
using game::TimeSpan;
using namespace std::chrono_literals;

namespace {

using TimerKeys = std::initializer_list<std::string_view>;
// The list sits at namespace scope, so the array behind it lives as long as the list does and the
// loop in the first test can read it.
const TimerKeys kTimerKeys = {"Reward Box Next",  "Lucky Box Next",    "Daily Reward Next",
                              "Time Reward Next", "Quest Reward Next", "Offer Reward Next"};

class TimeManagerTest : public ManagerTest {};

} // namespace

// With every moment equal to now, the two kinds of check part. A plain timer needs now to be later
// than its moment, so it is due only after 1 ms. The daily reward accepts the mark's own date,
// while the timed and quest checks need a later date.
TEST_F(TimeManagerTest, FirstRunStoresEveryTimerAtTheStartMoment) {
    EXPECT_EQ(TimeManager::RewardBoxNext(), ""); // nothing before the first run
    TimeManager::InitializeFirstRun();
    const std::string start = std::to_string(engine::WallClock::Now());
    EXPECT_EQ(Store().GetString("FirstLaunch"), "yes");
    for (std::string_view key : kTimerKeys)
        EXPECT_EQ(Store().GetString(key), start) << key;

    EXPECT_FALSE(TimeManager::RewardBox::IsRewardAvailable()); // not strictly after yet
    EXPECT_TRUE(TimeManager::DailyReward::IsDayReached());     // first daily reward today
    EXPECT_FALSE(TimeManager::TimeReward::IsNextDayReached());
    EXPECT_FALSE(TimeManager::Quest::IsNextDayReached());
    Advance(1ms);
    EXPECT_TRUE(TimeManager::RewardBox::IsRewardAvailable());
    EXPECT_TRUE(TimeManager::LuckyBox::IsNewRewardAvailable());
    EXPECT_TRUE(TimeManager::OfferReward::IsNextOfferTimeReached());
    // The stored number reads back as local time with its offset, whereas CurrentTime() gives UTC:
    // 10:00 +01:00 and 09:00Z are the same hour, and the extra millisecond comes from the Advance
    // above.
    EXPECT_EQ(TimeManager::RewardBoxNext(), "2025-01-31 10:00:00.000 +01:00");
    EXPECT_EQ(TimeManager::CurrentTime(), "2025-01-31 09:00:00.001Z");
}

TEST_F(TimeManagerTest, LaterRunsLeaveTheTimersAlone) {
    // A launch amount of 3 is enough for InitializeFirstRun() to write nothing, neither its marker
    // nor a timer. Otherwise each start would reset the running waits.
    game::LaunchManager::SetLaunchAmount(3);
    TimeManager::InitializeFirstRun();
    EXPECT_FALSE(Store().HasKey("FirstLaunch"));
    EXPECT_FALSE(Store().HasKey("Reward Box Next"));
}

TEST_F(TimeManagerTest, MomentsAreStoredAsDecimalUnixMilliseconds) {
    engine::WallClock::Freeze(1'700'000'000'000);
    TimeManager::SaveWithCurrentTime("k", TimeSpan::FromMinutes(1));
    EXPECT_EQ(Store().GetString("k"), "1700000060000");
    // A moment before 1970 is negative, here by exactly one day, and its sign must survive both
    // the writing and the reading.
    TimeManager::SaveWithSpecifiedValue("old", TimeMoment(-86'400'000));
    EXPECT_EQ(Store().GetString("old"), "-86400000");
    EXPECT_EQ(TimeManager::DTOLoad("old"), TimeMoment(-86'400'000));
    // AddToExist() returns the new moment and also writes it back: 1700000060000 less 60,000 ms is
    // 1700000000000.
    EXPECT_EQ(TimeManager::AddToExist("k", TimeSpan::FromSeconds(-60)), TimeMoment(1'700'000'000'000));
    EXPECT_EQ(Store().GetString("k"), "1700000000000");
}

TEST_F(TimeManagerTest, WaitOfAnHourCountsDownAndThenLiesInThePast) {
    TimeManager::RewardBox::SetWaitTime(TimeSpan(1, 0, 0));
    Advance(59min);
    EXPECT_FALSE(TimeManager::RewardBox::IsRewardAvailable());
    // The difference is the stored moment minus now, so it is positive while waiting: 60 - 59 = 1
    // minute. Two minutes later it is 60 - 61 = -1.
    EXPECT_EQ(TimeManager::RewardBox::GetCurrentTimeDifference(), TimeSpan(0, 1, 0));
    Advance(2min);
    EXPECT_TRUE(TimeManager::RewardBox::IsRewardAvailable());
    const TimeSpan late = TimeManager::RewardBox::GetCurrentTimeDifference();
    EXPECT_EQ(late, -TimeSpan(0, 1, 0));
    // Every component of a negative span carries the sign and rounds toward zero, so one minute
    // late reads as 0 hours and -1 minute, not as -1 hour and 59 minutes.
    EXPECT_EQ(late.Minutes(), -1);
    EXPECT_EQ(late.Hours(), 0);
    // The stored moment survives a restart: a fresh process reads it back.
    TimeManager::ClearCaches();
    EXPECT_TRUE(TimeManager::RewardBox::IsRewardAvailable());
    EXPECT_EQ(TimeManager::RewardBox::GetCurrentTimeDifference(), -TimeSpan(0, 1, 0));
}

TEST_F(TimeManagerTest, CalendarDayChecksCompareLocalDates) {
    struct Case {
        const char* what;
        std::function<void()> mark;
        std::function<bool()> check;
        int markDate[5]; // y, m, d, h, min of the mark's setting
        int checkDate[5];
        bool expected;
    };
    // The daily mark lies 24 hours ahead and counts from the start of its date. Taken on Jan 31 at
    // 10:00 it points to Feb 1 at 10:00, yet Feb 1 at 00:05 is already enough.
    auto daily = [] { TimeManager::DailyReward::Time_SetAsTaken(TimeSpan::FromHours(24)); };
    auto quest = [] { TimeManager::Quest::Time_SetFirstTaken(TimeSpan::Zero()); };
    // Five minutes after 23:58 on May 10 is 00:03 on May 11, so the mark itself belongs to the
    // 11th and the next day is the 12th.
    auto timed5 = [] { TimeManager::TimeReward::Time_SetFirstTaken(TimeSpan::FromMinutes(5)); };
    auto dayReached = [] { return TimeManager::DailyReward::IsDayReached(); };
    auto questNext = [] { return TimeManager::Quest::IsNextDayReached(); };
    auto timedNext = [] { return TimeManager::TimeReward::IsNextDayReached(); };
    const Case cases[] = {
        {"daily mark falls on Feb 1", daily, dayReached, {2025, 1, 31, 10, 0}, {2025, 2, 1, 0, 5}, true},
        {"daily, same evening", daily, dayReached, {2025, 1, 31, 10, 0}, {2025, 1, 31, 23, 59}, false},
        {"daily, missed days", daily, dayReached, {2025, 1, 31, 10, 0}, {2025, 3, 4, 8, 0}, true},
        {"daily, leap year end of Feb", daily, dayReached, {2024, 2, 28, 22, 0}, {2024, 2, 29, 0, 1}, true},
        {"quest over the month end", quest, questNext, {2025, 3, 31, 9, 0}, {2025, 4, 1, 0, 0}, true},
        {"quest, same day late", quest, questNext, {2025, 3, 31, 9, 0}, {2025, 3, 31, 23, 59}, false},
        {"quest over the year end", quest, questNext, {2025, 12, 31, 23, 0}, {2026, 1, 1, 0, 0}, true},
        {"timed mark past midnight", timed5, timedNext, {2025, 5, 10, 23, 58}, {2025, 5, 11, 23, 59}, false},
        {"timed, the date after", timed5, timedNext, {2025, 5, 10, 23, 58}, {2025, 5, 12, 0, 0}, true},
        {"clock set back a day", quest, questNext, {2025, 6, 2, 12, 0}, {2025, 6, 1, 12, 0}, false},
    };
    for (const Case& c : cases) {
        // Several cases use the same timer, so the moment cached by the one before is dropped
        // first.
        TimeManager::ClearCaches();
        SetLocal(c.markDate[0], c.markDate[1], c.markDate[2], c.markDate[3], c.markDate[4]);
        c.mark();
        SetLocal(c.checkDate[0], c.checkDate[1], c.checkDate[2], c.checkDate[3], c.checkDate[4]);
        EXPECT_EQ(c.check(), c.expected) << c.what;
        TimeManager::ClearCaches(); // the same answer from the stored moment
        EXPECT_EQ(c.check(), c.expected) << c.what << " (after a restart)";
    }
}

TEST_F(TimeManagerTest, EachMomentIsReadWithTheOffsetOfItsOwnTime) {
    // 2025-03-29T22:30Z; the zone changes ten minutes later.
    const std::int64_t mark = 1'743'287'400'000;
    // The change falls between mark and check, so the two moments can have different offsets. In
    // the forward case a single offset for both would fail: +1 gives 23:30 and 23:50, +2 gives
    // 00:30 and 00:50, and neither pair crosses midnight.
    const std::int64_t change = mark + 10 * 60'000;
    const std::int64_t check = mark + 20 * 60'000;
    struct Case {
        const char* what;
        int before, after; // offsets in hours
        bool nextDay;
    };
    const Case cases[] = {
        {"no change: 23:30 and 23:50 on the 29th", 1, 1, false},
        {"forward: 23:30 on the 29th, then 00:50 on the 30th", 1, 2, true},
        {"back: 00:30 on the 30th, then 23:50 on the 29th", 2, 1, false},
    };
    for (const Case& c : cases) {
        TimeManager::ClearCaches();
        // The rule gets UTC milliseconds and answers in seconds, hence hours * 3600. The moment of
        // change itself already has the new offset.
        engine::WallClock::SetUtcOffsetRule(
            [&c, change](std::int64_t ms) { return (ms < change ? c.before : c.after) * 3600; });
        engine::WallClock::Freeze(mark);
        TimeManager::Quest::Time_SetFirstTaken(TimeSpan::Zero());
        engine::WallClock::Freeze(check);
        EXPECT_EQ(TimeManager::Quest::IsNextDayReached(), c.nextDay) << c.what;
    }
}

TEST_F(TimeManagerTest, TimeUntilNextDay) {
    SetLocal(2025, 1, 31, 18, 30, 15);
    // From 18:30:15 to 24:00:00 is 5 h 29 min 45 s. Exactly at midnight the answer is a whole day
    // and not zero, which reads as 1 day and 0 hours.
    EXPECT_EQ(TimeManager::OfferReward::Time_UntilNextDay(), TimeSpan(5, 29, 45));
    SetLocal(2025, 2, 1, 0, 0, 0);
    const TimeSpan wholeDay = TimeManager::OfferReward::Time_UntilNextDay();
    EXPECT_EQ(wholeDay.Days(), 1);
    EXPECT_EQ(wholeDay.Hours(), 0);
}

TEST_F(TimeManagerTest, AddTimerAddsToTheStoredMomentAndCachesIt) {
    TimeManager::TimeReward::Time_SetFirstTaken(TimeSpan::FromMinutes(5));
    TimeManager::TimeReward::Time_AddTimer(TimeSpan::FromMinutes(10));
    // The clock stands still, so the difference is 5 + 10 = 15 minutes. A cache left at the first
    // moment would give 5 here; the next check covers the stored text.
    EXPECT_EQ(TimeManager::TimeReward::Time_Difference(), TimeSpan::FromMinutes(15));
    EXPECT_EQ(Store().GetString("Time Reward Next"), std::to_string(engine::WallClock::Now() + 15 * 60'000));
}

TEST_F(TimeManagerTest, MissingOrDamagedTimerWarnsOnceAndStartsFromNow) {
    // nullptr stands for a deleted key. The others must be refused as a whole: "12.5" is not read
    // as 12, a leading space or plus sign is not skipped, and the last number does not fit into 64
    // bits.
    const char* damaged[] = {nullptr, "", "abc", "12.5", " 1700000000000", "+5", "-", "99999999999999999999"};
    for (const char* value : damaged) {
        TimeManager::ClearCaches();
        if (value == nullptr)
            Store().DeleteKey("Lucky Box Next");
        else
            Store().SetString("Lucky Box Next", value);
        const std::string label = value == nullptr ? "(missing)" : value;
        utiltest::LogCapture log;
        // The first check warns and writes the current time into the store. The two later passes
        // reload that value, so they add no warning, and they stay false because the moment equals
        // now.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(TimeManager::LuckyBox::IsNewRewardAvailable()) << label;
            TimeManager::ClearCaches(); // even a reload finds the repaired value
        }
        EXPECT_EQ(log.CountContaining("Probably you forgot to add key:Lucky Box Next to FirstLaunch()"), 1u)
            << label;
        EXPECT_EQ(Store().GetString("Lucky Box Next"), std::to_string(engine::WallClock::Now())) << label;
        Advance(1ms);
        EXPECT_TRUE(TimeManager::LuckyBox::IsNewRewardAvailable()) << label; // due from now on
    }
}

TEST_F(TimeManagerTest, MovingTheClockForwardMakesEveryTimerDue) {
    TimeManager::RewardBox::SetWaitTime(TimeSpan::FromHours(2));
    TimeManager::LuckyBox::Time_SetWaitTime(TimeSpan::FromHours(8));
    TimeManager::OfferReward::Time_SetNextOfferTime(TimeSpan::FromHours(24));
    TimeManager::DailyReward::Time_SetAsTaken(TimeSpan::FromHours(24));
    // Three days exceed the longest wait of 24 hours, so both the plain timers and the date check
    // are due.
    Advance(std::chrono::hours(24 * 3));
    EXPECT_TRUE(TimeManager::RewardBox::IsRewardAvailable());
    EXPECT_TRUE(TimeManager::LuckyBox::IsNewRewardAvailable());
    EXPECT_TRUE(TimeManager::OfferReward::IsNextOfferTimeReached());
    EXPECT_TRUE(TimeManager::DailyReward::IsDayReached());
}

TEST_F(TimeManagerTest, TheSingletonRunsTheFirstRunWhenItWakes) {
    engine::Engine engine;
    // The test never calls InitializeFirstRun() itself; the keys below can only come from the
    // manager waking up.
    ASSERT_NE(TimeManager::Instance(), nullptr);
    EXPECT_EQ(Store().GetString("FirstLaunch"), "yes");
    EXPECT_EQ(Store().GetString("Offer Reward Next"), std::to_string(engine::WallClock::Now()));
}
