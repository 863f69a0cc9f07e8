// Pose smoothing of remote objects.

#include "engine/net/SnapshotInterpolator.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine::net;

namespace {

Pose At(float x, float yawRadians = 0.0f) {
    return {{x, 0.0f, 0.0f}, glm::angleAxis(yawRadians, glm::vec3(0, 1, 0))};
}

// Snapshots every 1/30 s of sender time, arriving 50 ms later on the local clock.
SnapshotInterpolator Moving(int count) {
    SnapshotInterpolator interp; // 100 ms behind, 100 ms of extrapolation
    for (int i = 0; i < count; ++i)
        interp.Push(i / 30.0, 10.0 + i / 30.0 + 0.05, At(static_cast<float>(i)));
    return interp;
}

} // namespace

TEST(SnapshotInterpolator, NothingBeforeTheFirstSnapshot) {
    SnapshotInterpolator interp;
    EXPECT_FALSE(interp.Sample(1.0));
}

TEST(SnapshotInterpolator, RendersBehindTheNewestDataBlendingNeighbours) {
    auto interp = Moving(10);
    // Local 10.05 + 0.1 + t shows sender time t. Sender time 3.5/30 lies halfway between #3 and #4.
    auto p = interp.Sample(10.05 + 0.1 + 3.5 / 30.0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->position.x, 3.5f, 1e-3f);
    EXPECT_NEAR(interp.Sample(10.05 + 0.1)->position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(interp.Sample(0.0)->position.x, 0.0f, 1e-6f) << "before the buffer: the oldest pose";
}

TEST(SnapshotInterpolator, RotationTakesTheShortArc) {
    SnapshotInterpolator interp;
    interp.Push(0.0, 0.0, At(0, glm::radians(170.0f)));
    interp.Push(1.0, 1.0, At(0, glm::radians(-170.0f)));
    auto p = interp.Sample(0.5 + 0.1);
    ASSERT_TRUE(p);
    // Halfway along the 20 degree arc through 180, not the 340 degree one through 0.
    float angle = glm::degrees(glm::angle(p->rotation));
    EXPECT_NEAR(angle, 180.0f, 0.5f);
}

TEST(SnapshotInterpolator, ExtrapolatesBrieflyThenHolds) {
    auto interp = Moving(10); // last: x = 9 at sender 0.3, moving 30 units/s
    const double showsLast = 10.05 + 0.1 + 9 / 30.0;
    EXPECT_NEAR(interp.Sample(showsLast + 0.05)->position.x, 9.0f + 1.5f, 1e-2f);
    EXPECT_NEAR(interp.Sample(showsLast + 0.1)->position.x, 12.0f, 1e-2f);
    EXPECT_NEAR(interp.Sample(showsLast + 5.0)->position.x, 12.0f, 1e-2f) << "held after the limit";
}

TEST(SnapshotInterpolator, IgnoresLateSnapshotsAndLearnsTheFastestDelay) {
    SnapshotInterpolator interp;
    interp.Push(1.0, 5.3, At(1));  // slow arrival
    interp.Push(2.0, 6.1, At(2));  // faster: the offset becomes 4.1
    interp.Push(1.5, 6.2, At(99)); // older than the newest: dropped
    EXPECT_EQ(interp.Size(), 2u);
    // With offset 4.1 and 100 ms delay, local 5.7 shows sender time 1.5: halfway.
    EXPECT_NEAR(interp.Sample(5.7)->position.x, 1.5f, 1e-3f);
}
