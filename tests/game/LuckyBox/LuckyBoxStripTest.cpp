/*
 * Checks the strip's motion and the placing of its entries as plain numbers, without a renderer or
 * a box manager. StartRoll fixes the reward, the speeds and the distances; CalculateStep turns a
 * time step into a distance and counts it towards the target; Update moves the entries and reports
 * the stop. Entries are placed from the end edge towards the start edge, and the one that carries
 * the reward must come to rest under the marker.
 */
#include "game/Scripts/Manager/LuckyBoxStrip.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using game::LuckyBoxStrip;

namespace {

// Sorted, so the checks do not depend on the order in which the strip stores its entries.
std::vector<float> Positions(const LuckyBoxStrip& strip) {
    std::vector<float> xs;
    for (const auto& entry : strip.Entries())
        xs.push_back(entry.x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

// The amount serves as a label by which a test recognises the reward again.
game::LuckyBoxReward Prize(int amount) {
    game::LuckyBoxReward reward;
    reward.probability = 1.0f;
    reward.currencyReward = {game::CurrencyData::CurrencyType::GOLD, amount};
    return reward;
}

} // namespace

TEST(LuckyBoxStripStep, SpeedsUpCruisesAndSlowsDown) {
    LuckyBoxStrip strip;
    // velocity 1000, minVelocity 100, speed-up zone 500, slow-down zone 400.
    strip.StartRoll(Prize(1), 1000.0f, 10000.0f, 100.0f, 500.0f, 400.0f);
    // The speed comes from the distance at the start of the step and holds for the whole step: 100
    // x 2.5 = 250. That is half of the 500 zone, so the next step runs at 100 + 0.5 x 900 = 550.
    EXPECT_FLOAT_EQ(strip.CalculateStep(2.5f), 250.0f); // at 0: the slowest speed
    ASSERT_FLOAT_EQ(strip.CurrentDistance(), 250.0f);
    EXPECT_FLOAT_EQ(strip.CalculateStep(0.01f), 5.5f); // 550 units per second halfway through the zone
    EXPECT_FLOAT_EQ(strip.CurrentDistance(), 255.5f);

    LuckyBoxStrip cruise;
    cruise.StartRoll(Prize(1), 1000.0f, 1000.0f, 100.0f, 0.0f, 400.0f);
    EXPECT_FLOAT_EQ(cruise.CalculateStep(0.5f), 500.0f); // no speed-up zone: cruise at once
    EXPECT_FLOAT_EQ(cruise.CalculateStep(0.4f), 400.0f); // remaining 500 is outside the 400 zone
    ASSERT_FLOAT_EQ(cruise.TargetDistance() - cruise.CurrentDistance(), 100.0f);
    // 100 of the 400 zone remain, a quarter, so the speed is 100 + 0.25 x 900 = 325.
    EXPECT_FLOAT_EQ(cruise.CalculateStep(0.01f), 3.25f); // 325 units per second at remaining 100
    EXPECT_TRUE(cruise.IsRolling());
}

TEST(LuckyBoxStripStep, TheLastStepIsCutToEndExactlyAtTheTarget) {
    for (const float velocity : {1000.0f, -1000.0f}) {
        LuckyBoxStrip strip;
        strip.StartRoll(Prize(1), velocity, 1000.0f, 100.0f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(strip.CalculateStep(0.75f), 0.75f * velocity);
        EXPECT_TRUE(strip.IsRolling());
        // The first step covered 750 of 1000, so the second is cut from 750 to 250. A negative
        // velocity turns only the sign of the step; the distance covered still counts upwards.
        EXPECT_FLOAT_EQ(strip.CalculateStep(0.75f), 0.25f * velocity); // sign kept, excess removed
        EXPECT_EQ(strip.CurrentDistance(), 1000.0f);
        EXPECT_FALSE(strip.IsRolling());
    }
}

TEST(LuckyBoxStripPlacement, FillsFromTheEndEdgeEvery300UnitsAndAtMostTenPerCall) {
    LuckyBoxStrip strip;
    int picked = 0;
    strip.pickReward = [&] { return Prize(++picked); };
    strip.SetGeometry(-900.0f, 900.0f, 0.0f);
    strip.InitSpawn(1000.0f);
    // -900 itself is not right of the start edge.
    EXPECT_EQ(Positions(strip), (std::vector<float>{-600.0f, -300.0f, 0.0f, 300.0f, 600.0f, 900.0f}));
    // Each placed entry asks for exactly one reward.
    EXPECT_EQ(picked, 6);

    LuckyBoxStrip wide;
    wide.SetGeometry(-5000.0f, 900.0f, 0.0f);
    wide.StartRoll(Prize(1), 1000.0f, 1000.0f, 100.0f, 0.0f, 0.0f);
    // The first call on an empty strip places a single entry at the end edge, and later calls
    // continue from there.
    wide.TrySpawnNewEntry(false, true);
    EXPECT_EQ(wide.Entries().size(), 1u);
    wide.TrySpawnNewEntry(false, true);
    EXPECT_EQ(wide.Entries().size(), 11u);
    EXPECT_FLOAT_EQ(Positions(wide).front(), 900.0f - 3000.0f);
    wide.TrySpawnNewEntry(false, true);
    // Nine more fit this time, not ten: the next position, -5100, would lie beyond the start edge
    // at -5000.
    EXPECT_EQ(wide.Entries().size(), 20u); // down to 900 - 19 x 300 = -4800
}

TEST(LuckyBoxStripRoll, StopsWithTheEndEntryShowingTheRewardUnderTheMarker) {
    LuckyBoxStrip strip;
    strip.pickReward = [] { return Prize(1); };
    // The marker is off centre, so an end entry that stops in the middle of the strip would fail
    // the test.
    strip.SetGeometry(-1000.0f, 1000.0f, 40.0f);
    std::vector<std::uint32_t> spawned, removed, ends;
    strip.onEntrySpawned = [&](const LuckyBoxStrip::Entry& e) { spawned.push_back(e.id); };
    strip.onEntryRemoved = [&](const LuckyBoxStrip::Entry& e) { removed.push_back(e.id); };
    strip.onEndSpawned = [&](const LuckyBoxStrip::Entry& e) { ends.push_back(e.id); };
    strip.InitSpawn(2400.0f);
    const std::vector<float> still = Positions(strip);
    EXPECT_FALSE(strip.Update(0.016f)); // no roll: nothing moves
    EXPECT_EQ(Positions(strip), still);

    // The filler entries carry an amount of 1, so 777 can only come from the reward given here.
    strip.StartRoll(Prize(777), 2400.0f, 9000.0f, 120.0f, 1200.0f, 3000.0f);
    int frames = 0, stops = 0;
    while (strip.IsRolling() && frames < 100000) {
        stops += strip.Update(1.0f / 60.0f) ? 1 : 0;
        ++frames;
        // Every frame moves the whole strip by the same step, and entries keep 300 apart.
        const auto xs = Positions(strip);
        for (std::size_t i = 1; i < xs.size(); ++i)
            ASSERT_NEAR(xs[i] - xs[i - 1], 300.0f, 0.05f) << "frame " << frames;
        ASSERT_TRUE(std::all_of(xs.begin(), xs.end(), [](float x) { return x >= -1000.0f && x <= 1000.0f; }));
    }
    // The stop must be reported in one frame only, since a caller that settles the outcome on it
    // would otherwise do so twice.
    EXPECT_EQ(stops, 1);
    EXPECT_GT(frames, 60); // several seconds of animation
    EXPECT_FALSE(removed.empty());
    ASSERT_EQ(ends.size(), 1u);
    const LuckyBoxStrip::Entry* end = strip.EndEntry();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->id, ends[0]);
    EXPECT_TRUE(end->isEnd);
    EXPECT_NEAR(end->x, 40.0f, 0.01f);
    ASSERT_TRUE(end->reward.has_value());
    EXPECT_EQ(end->reward->currencyReward.amount, 777);
    EXPECT_EQ(strip.CurrentDistance(), strip.TargetDistance());
    EXPECT_FALSE(strip.Update(1.0f / 60.0f)); // stopped for good
    EXPECT_NEAR(strip.EndEntry()->x, 40.0f, 0.01f);
}
