/*
 * Checks a process-wide clock that can be frozen, moved by hand and given its own offset from UTC,
 * along with the conversion between Unix milliseconds and local calendar fields. Now gives the
 * moment, ToLocal applies the offset to split it into a date and time, and FromLocal goes the
 * other way. Clock and offset are static state, so a test sets the offset before it converts and
 * the fixture resets everything afterwards.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <gtest/gtest.h>

using engine::WallClock;
using namespace std::chrono_literals;

namespace {

class WallClockTest : public ::testing::Test {
protected:
    // Runs even when an assertion fails, so a frozen clock or an odd offset does not leak into the
    // next test.
    void TearDown() override { WallClock::Reset(); }
};

// 2023-11-14T22:13:20Z
constexpr std::int64_t kMoment = 1'700'000'000'000;

} // namespace

TEST_F(WallClockTest, SystemClockRunsAndFrozenClockMovesOnlyWhenTold) {
    const std::int64_t before = WallClock::Now();
    EXPECT_GT(before, kMoment); // the machine's clock is past 2023
    WallClock::Freeze(kMoment);
    EXPECT_EQ(WallClock::Now(), kMoment);
    EXPECT_EQ(WallClock::Now(), kMoment);
    WallClock::Advance(90s);
    EXPECT_EQ(WallClock::Now(), kMoment + 90'000);
    WallClock::Advance(-2h); // the device clock set back
    EXPECT_EQ(WallClock::Now(), kMoment + 90'000 - 7'200'000);
    WallClock::UseSystemClock();
    // The frozen time lay before this moment, so passing shows that the real clock is back.
    EXPECT_GE(WallClock::Now(), before);
}

// Each moment is turned into local fields and back again, so the two directions check each other
// as well as the table.
TEST_F(WallClockTest, LocalDateFollowsTheOffsetAcrossMidnightMonthAndYearEnds) {
    struct Case {
        std::int64_t unixMs;
        int offsetHours;
        int year, month, day, hour, minute;
    };
    const Case cases[] = {
        {kMoment, 0, 2023, 11, 14, 22, 13},
        {kMoment, 2, 2023, 11, 15, 0, 13},            // already tomorrow two hours east
        {kMoment, -23, 2023, 11, 13, 23, 13},         // far west
        {1'704'067'140'000, 0, 2023, 12, 31, 23, 59}, // 23:59 on new year's eve
        {1'704'067'140'000, 1, 2024, 1, 1, 0, 59},
        {1'709'164'800'000, 0, 2024, 2, 29, 0, 0}, // leap day
        {-1'000, 0, 1969, 12, 31, 23, 59},         // before 1970
    };
    for (const Case& c : cases) {
        WallClock::SetFixedUtcOffset(std::chrono::hours(c.offsetHours));
        const engine::LocalDateTime local = WallClock::ToLocal(c.unixMs);
        EXPECT_EQ(local.year, c.year) << c.unixMs << " " << c.offsetHours;
        EXPECT_EQ(local.month, c.month) << c.unixMs << " " << c.offsetHours;
        EXPECT_EQ(local.day, c.day) << c.unixMs << " " << c.offsetHours;
        EXPECT_EQ(local.hour, c.hour) << c.unixMs << " " << c.offsetHours;
        EXPECT_EQ(local.minute, c.minute) << c.unixMs << " " << c.offsetHours;
        EXPECT_EQ(local.utcOffsetSeconds, c.offsetHours * 3600);
        // FromLocal takes whole seconds, so the expected value is rounded down to a second. In C++
        // the remainder of a negative number is negative, which is why moments before 1970 need
        // another 1000 taken off: -1 would give -1 + 1 - 1000 = -1000.
        EXPECT_EQ(
            WallClock::FromLocal(local.year, local.month, local.day, local.hour, local.minute, local.second),
            c.unixMs - c.unixMs % 1000 - (c.unixMs % 1000 < 0 ? 1000 : 0));
    }
}

// Neighbouring dates differ by exactly one, even for moments a minute apart and across a month's
// end, while the time of day makes no difference.
TEST_F(WallClockTest, DayNumbersCompareWholeDates) {
    WallClock::SetFixedUtcOffset(0s);
    const auto jan31 = WallClock::ToLocal(WallClock::FromLocal(2025, 1, 31, 23, 59));
    const auto feb1 = WallClock::ToLocal(WallClock::FromLocal(2025, 2, 1, 0, 0));
    const auto feb1Late = WallClock::ToLocal(WallClock::FromLocal(2025, 2, 1, 23, 59, 59));
    EXPECT_EQ(feb1.DayNumber(), jan31.DayNumber() + 1);
    EXPECT_EQ(feb1.DayNumber(), feb1Late.DayNumber());
    // 23:59:59 is 86,399 seconds into the day, or 86,399,000 ms.
    EXPECT_EQ(feb1Late.MillisecondsOfDay(), ((23 * 60 + 59) * 60 + 59) * 1000);
}

TEST_F(WallClockTest, OffsetRuleModelsASummerTimeChange) {
    // Central European: +1 h, +2 h from 2025-03-30T01:00Z (local 02:00 jumps to 03:00).
    WallClock::SetFixedUtcOffset(0s);
    // Worked out while the offset is still zero, so that 01:00 means 01:00 UTC. It has to come
    // before the rule is installed.
    const std::int64_t switchAt = WallClock::FromLocal(2025, 3, 30, 1, 0);
    // The rule is given Unix milliseconds and answers in seconds.
    WallClock::SetUtcOffsetRule([switchAt](std::int64_t unixMs) { return unixMs < switchAt ? 3600 : 7200; });
    // One millisecond earlier the local time is still 01:59; at the switch it reads 03:00, and no
    // local time between the two exists.
    const auto before = WallClock::ToLocal(switchAt - 1);
    const auto after = WallClock::ToLocal(switchAt);
    EXPECT_EQ(before.hour, 1);
    EXPECT_EQ(before.minute, 59);
    EXPECT_EQ(after.hour, 3);
    EXPECT_EQ(after.minute, 0);
    EXPECT_EQ(after.utcOffsetSeconds, 7200);
    // Going back, the offset must be the one in force at the result: 03:00 less two hours is 01:00
    // UTC, the switch itself.
    EXPECT_EQ(WallClock::FromLocal(2025, 3, 30, 3, 0), switchAt);
    // Noon less two hours is 10:00 UTC, nine hours after the switch.
    EXPECT_EQ(WallClock::FromLocal(2025, 3, 30, 12, 0), switchAt + 9 * 3'600'000);
}
