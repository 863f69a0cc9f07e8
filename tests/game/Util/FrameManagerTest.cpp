/*
 * Checks that FrameManager passes its frame rate lock to FrameRateSettings and smooths the
 * measured frame time. Settings may be bound to a platform callback before or after the manager
 * applies them, and both orders are covered. The settings are static and outlast a test, so the
 * fixture resets them on both sides.
 */
#include "game/Scripts/Util/FrameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/FrameRateSettings.h"

#include <gtest/gtest.h>

using engine::FrameRateSettings;
using game::FrameManager;

namespace {

class Frames : public ::testing::Test {
protected:
    void SetUp() override { FrameRateSettings::Reset(); }
    void TearDown() override { FrameRateSettings::Reset(); }

    // A placed FrameManager with the scene's own values, created when the object activates.
    FrameManager& Placed(bool lock, int target) {
        auto object = engine::CreateGameObject("Frames");
        // The object stays inactive while the fields are filled in; activating it earlier would
        // let the manager apply its defaults instead of these values.
        object->SetActive(false);
        FrameManager& manager = object->AddComponent<FrameManager>();
        manager.lockFPS = lock;
        manager.targetFrame = target;
        object->SetActive(true);
        return manager;
    }

    engine::Engine engine;
    engine::HeadlessDriver driver{engine, 0.02};
};

} // namespace

TEST_F(Frames, LockSetsTargetRateAndTurnsVSyncOffThroughTheBinding) {
    int applied = -1;
    FrameRateSettings::BindTargetFrameRate([&](int fps) { applied = fps; });
    // No manager has been placed, so Instance() creates one, with the lock on and a target of 60.
    FrameManager* manager = FrameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(FrameRateSettings::TargetFrameRate(), 60);
    EXPECT_EQ(FrameRateSettings::VSync(), false);
    EXPECT_EQ(applied, 60);
}

TEST_F(Frames, SceneValuesOverrideTheDefaultsAndAreHandedToALaterBinding) {
    Placed(true, 30);
    EXPECT_EQ(FrameManager::Instance()->targetFrame, 30);
    int applied = -1;
    // The target was set before anything was bound; binding hands over the stored 30 at once.
    FrameRateSettings::BindTargetFrameRate([&](int fps) { applied = fps; });
    EXPECT_EQ(applied, 30);
}

TEST_F(Frames, ScenesNameTheComponentByItsClassName) {
    const auto made = engine::ComponentRegistry::Instance().Create("FrameManager");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->TypeName(), "FrameManager");
}

TEST_F(Frames, WithoutLockThePlatformDefaultIsLeftAlone) {
    int calls = 0;
    FrameRateSettings::BindTargetFrameRate([&](int) { ++calls; });
    FrameRateSettings::BindVSync([&](bool) { ++calls; });
    Placed(false, 30);
    // An empty optional means that no value was ever requested, which differs from a requested
    // value of false or zero.
    EXPECT_FALSE(FrameRateSettings::TargetFrameRate().has_value());
    EXPECT_FALSE(FrameRateSettings::VSync().has_value());
    EXPECT_EQ(calls, 0);
}

TEST_F(Frames, FrameTimeMovesATenthOfTheWayEachFrame) {
    FrameManager& manager = Placed(false, 60);
    EXPECT_EQ(manager.FrameTimeText(), "0.0 ms (0 fps)");
    driver.RunFrames(1);
    // From 0 the value moves by 0.1 * 0.02 = 0.002, then by 0.1 * (0.02 - 0.002) = 0.0018 to
    // 0.0038. After 200 more frames the remaining gap is negligible.
    EXPECT_NEAR(manager.DeltaTime(), 0.002f, 1e-6f);
    driver.RunFrames(1);
    EXPECT_NEAR(manager.DeltaTime(), 0.0038f, 1e-6f);
    driver.RunFrames(200);
    EXPECT_NEAR(manager.DeltaTime(), 0.02f, 1e-5f);
    EXPECT_EQ(manager.FrameTimeText(), "20.0 ms (50 fps)");

    // With the display off the smoothing stops too; otherwise the first 0.1 s frame would lift the
    // value to 0.028.
    manager.showFPS = false;
    driver.SetFrameSeconds(0.1);
    driver.RunFrames(3);
    EXPECT_NEAR(manager.DeltaTime(), 0.02f, 1e-5f);
}
