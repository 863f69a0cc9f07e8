/*
 * Tests the timing of vibration patterns and the handing over of frame rate settings. Time is
 * passed into Vibrate and Update in seconds, so the tests step through a pattern without waiting,
 * and a fake pad writes down the calls it gets. The frame rate settings are static and shared by
 * the whole process, so their test resets them before and after use.
 */
#include "engine/platform/FrameRateSettings.h"
#include "engine/platform/VibrationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::FrameRateSettings;
using engine::VibrationService;
using ::testing::ElementsAre;

namespace {

// Logs the calls into a list owned by the test. The list is held by reference, so it must be
// declared before the service that owns the pad.
struct Pad : engine::RumbleDevice {
    explicit Pad(std::vector<std::string>& log) : calls(log) {}
    bool CanRumble() override { return true; }
    void Rumble(std::uint32_t ms) override { calls.push_back("on " + std::to_string(ms)); }
    void Stop() override { calls.push_back("stop"); }
    std::vector<std::string>& calls;
};

} // namespace

TEST(VibrationService, SdlGamepadWithoutSdlHasNoVibrator) {
    // SDL is never initialised in this process, as in a headless run.
    auto service = VibrationService::CreateDefault();
    EXPECT_FALSE(service->HasVibrator());
    service->Vibrate(15, 0.0);
    const std::int64_t pattern[] = {0, 5, 5, 5};
    // The -1 means no repeat; a number from 0 up is the step to loop back to.
    service->Vibrate(pattern, -1, 0.0);
    EXPECT_FALSE(service->PlayingPattern());
    service->Update(1.0);
    service->Cancel();
}

TEST(VibrationService, PatternStepsFollowTheClock) {
    std::vector<std::string> calls;
    VibrationService service(std::make_unique<Pad>(calls));
    // Steps alternate between pause and pulse, in milliseconds. Started at 10.0 s, the first pulse
    // runs from 10.1 to 10.3 and the second from 10.6 to 11.0.
    const std::int64_t pattern[] = {100, 200, 300, 400};
    service.Vibrate(pattern, -1, 10.0);
    service.Update(10.05);
    EXPECT_THAT(calls, ElementsAre("stop"));
    service.Update(10.1);
    // Still inside the first pulse, so the pad must not be called again.
    service.Update(10.2);
    EXPECT_THAT(calls, ElementsAre("stop", "on 200"));
    service.Update(10.65); // the 300 ms gap ended at 10.6: 350 ms of the last pulse are left
    EXPECT_THAT(calls, ElementsAre("stop", "on 200", "on 350"));
    service.Update(11.1);
    EXPECT_FALSE(service.PlayingPattern());
}

TEST(VibrationService, StepsMissedInAStallAreNotReplayed) {
    std::vector<std::string> calls;
    VibrationService service(std::make_unique<Pad>(calls));
    const std::int64_t pattern[] = {0, 10, 10};
    // Repeats from step 0, a loop of 20 ms.
    service.Vibrate(pattern, 0, 0.0);
    // Drops the calls made by the start, so that the count below covers the stall alone.
    calls.clear();
    // Replaying the hour would mean 180,000 passes of the loop.
    service.Update(3600.0); // an hour later: goes on from now, a handful of calls at most
    EXPECT_LE(calls.size(), 2u);
    EXPECT_TRUE(service.PlayingPattern());
    service.Cancel();
    EXPECT_FALSE(service.PlayingPattern());
}

TEST(FrameRateSettings, BindingsReceiveTheValues) {
    FrameRateSettings::Reset();
    std::vector<int> rates;
    FrameRateSettings::BindTargetFrameRate([&](int fps) { rates.push_back(fps); });
    EXPECT_TRUE(rates.empty()); // nothing asked for yet
    FrameRateSettings::SetTargetFrameRate(60);
    // A negative rate reaches the binding as 0.
    FrameRateSettings::SetTargetFrameRate(-5); // no cap
    EXPECT_THAT(rates, ElementsAre(60, 0));
    // An empty function unbinds, so the 30 that follows must not reach the list.
    FrameRateSettings::BindTargetFrameRate({});
    FrameRateSettings::SetTargetFrameRate(30);
    EXPECT_THAT(rates, ElementsAre(60, 0));

    bool vsync = true;
    // Set before anything is bound: the binding has to receive the stored value, not wait for the
    // next change.
    FrameRateSettings::SetVSync(false);
    FrameRateSettings::BindVSync([&](bool on) { vsync = on; }); // handed over at once
    EXPECT_FALSE(vsync);
    FrameRateSettings::Reset();
    EXPECT_FALSE(FrameRateSettings::TargetFrameRate().has_value());
}
