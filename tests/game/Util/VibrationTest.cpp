#include "game/Scripts/Util/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using game::Vibration;
using ::testing::ElementsAre;

namespace {

struct Pad : engine::RumbleDevice {
    explicit Pad(std::vector<std::string>& log, bool present) : calls(log), connected(present) {}
    bool CanRumble() override { return connected; }
    void Rumble(std::uint32_t ms) override { calls.push_back("on " + std::to_string(ms)); }
    void Stop() override { calls.push_back("stop"); }
    std::vector<std::string>& calls;
    bool connected;
};

class Vibrations : public ::testing::Test {
protected:
    void Use(bool present) {
        Vibration::UseService(
            std::make_unique<engine::VibrationService>(std::make_unique<Pad>(calls, present)));
    }
    void TearDown() override { Vibration::UseService(nullptr); }

    std::vector<std::string> calls;
    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 0.005};
};

} // namespace

TEST_F(Vibrations, PulsesGoToTheRumbleDevice) {
    Use(true);
    EXPECT_TRUE(Vibration::HasVibrator());
    Vibration::VibratePop();
    Vibration::VibratePeek();
    Vibration::Vibrate(40);
    Vibration::Vibrate(0);
    Vibration::Vibrate(-3);
    EXPECT_THAT(calls, ElementsAre("on 15", "on 25", "on 40"));
}

TEST_F(Vibrations, WithoutADeviceEverythingDoesNothing) {
    Use(false);
    EXPECT_FALSE(Vibration::HasVibrator());
    Vibration::VibratePop();
    Vibration::VibrateNope();
    Vibration::Vibrate({0, 100, 100}, 0);
    driver.RunFrames(10);
    Vibration::Cancel();
    EXPECT_TRUE(calls.empty());

    Vibration::UseService(nullptr);
    EXPECT_FALSE(Vibration::HasVibrator());
    Vibration::VibratePop();
}

TEST_F(Vibrations, NopePlaysItsTwoPulsesOnce) {
    Use(true);
    Vibration::VibrateNope();
    EXPECT_THAT(calls, ElementsAre("on 5")); // the first wait is 0
    driver.RunFrames(1);                     // 5 ms: the gap
    driver.RunFrames(1);                     // 10 ms: the second pulse
    driver.RunFrames(10);
    EXPECT_THAT(calls, ElementsAre("on 5", "on 5"));
    EXPECT_FALSE(Vibration::Service().PlayingPattern());
}

TEST_F(Vibrations, RepeatingPatternLoopsUntilCancelled) {
    Use(true);
    Vibration::Vibrate({10, 10, 10}, 1);     // wait 10, then (on 10, off 10) for ever
    EXPECT_THAT(calls, ElementsAre("stop")); // starts with a wait
    driver.RunFrames(2);                     // 10 ms
    EXPECT_THAT(calls, ElementsAre("stop", "on 10"));
    driver.RunFrames(9); // 55 ms: two more loops
    // Pulses are the rest of their step at the frame they begin in: 10 ms, give or take the clock.
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("on "); }),
        3);
    Vibration::Cancel();
    EXPECT_EQ(calls.back(), "stop");
    const std::size_t seen = calls.size();
    driver.RunFrames(20);
    EXPECT_EQ(calls.size(), seen);
}

TEST_F(Vibrations, BadPatternsAreMadeSafe) {
    Use(true);
    Vibration::Vibrate({}, 0);
    Vibration::Vibrate({0, -20}, 7);     // negative step, repeat past the end: once, nothing
    Vibration::Vibrate({0, 0, 0, 0}, 0); // a loop of nothing plays once instead of spinning
    driver.RunFrames(3);
    EXPECT_FALSE(Vibration::Service().PlayingPattern());
    Vibration::Vibrate({0, 10'000'000}, -1); // capped to a minute
    EXPECT_EQ(calls.back(), "on 60000");
}
