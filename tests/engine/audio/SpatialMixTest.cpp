/*
 * Checks the arithmetic that turns distance and direction into a stereo mix, without an engine, a
 * backend or a clock. Attenuation gives a gain from the distance and the rolloff mode, Pan gives a
 * side from the source's direction as the listener hears it, and Panned turns a volume and a pan
 * into left and right gains. Compute joins these steps according to spatialBlend. The functions
 * are first tested one by one and then together, against values that follow from short formulas.
 */
#include "engine/audio/SpatialMix.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <utility>

using engine::AudioRolloffMode;
using engine::AudioSpatialSettings;
using engine::ListenerPose;
using engine::SpatialMix;

namespace {

// The blend is set to 1 so that distance and direction act in full; fields not set here keep their
// defaults.
AudioSpatialSettings Placed(AudioRolloffMode mode, float minDistance, float maxDistance) {
    AudioSpatialSettings settings;
    settings.spatialBlend = 1.0f;
    settings.rolloffMode = mode;
    settings.minDistance = minDistance;
    settings.maxDistance = maxDistance;
    return settings;
}

// The listener stays at the origin and turns about the vertical axis. angleAxis takes radians,
// hence the conversion.
ListenerPose TurnedBy(float yawDegrees) {
    return {glm::vec3(0.0f), glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))};
}

} // namespace

TEST(SpatialMix, AttenuationFollowsTheRolloffCurve) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float expected;
    };
    // All rows use a minimum of 2 and a maximum of 40. Logarithmic gain is minimum over distance,
    // so 4 m gives 2 / 4 = 0.5. Linear gain falls evenly between the two, so 21 m gives (40 - 21)
    // / (40 - 2) = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0f},   {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},   {AudioRolloffMode::Logarithmic, 20.0f, 0.1f},
        {AudioRolloffMode::Logarithmic, 80.0f, 0.05f}, // held at its maxDistance value (40 m)
        {AudioRolloffMode::Linear, 2.0f, 1.0f},        {AudioRolloffMode::Linear, 21.0f, 0.5f},
        {AudioRolloffMode::Linear, 40.0f, 0.0f},       {AudioRolloffMode::Linear, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.distance);
        EXPECT_NEAR(SpatialMix::Attenuation(Placed(c.mode, 2.0f, 40.0f), c.distance), c.expected, 1e-4f);
    }
}

TEST(SpatialMix, CustomCurveIsReadOverTheFractionOfMaxDistance) {
    auto settings = Placed(AudioRolloffMode::Custom, 1.0f, 50.0f);
    EXPECT_FLOAT_EQ(SpatialMix::Attenuation(settings, 25.0f), 0.04f); // no curve yet: logarithmic
    // The first number of each key is a fraction of maxDistance. At 37.5 m of 50 the fraction is
    // 0.75, halfway between the keys at 0.5 and 1, so the gain is halfway between 0.8 and 0. Past
    // the last key its value holds.
    settings.customRolloffCurve = {{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}};
    const std::pair<float, float> cases[] = {
        {0.0f, 1.0f}, {25.0f, 0.8f}, {37.5f, 0.4f}, {50.0f, 0.0f}, {90.0f, 0.0f}};
    for (const auto& [distance, gain] : cases)
        EXPECT_NEAR(SpatialMix::Attenuation(settings, distance), gain, 1e-5f) << distance;
    settings.customRolloffCurve = {{0.2f, 3.0f}, {0.4f, -1.0f}}; // authored out of range: clamped
    // 1 m is the fraction 0.02, before the first key, whose value 3 is cut to 1. 40 m is 0.8,
    // after the last key, whose value -1 is raised to 0.
    EXPECT_FLOAT_EQ(SpatialMix::Attenuation(settings, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(SpatialMix::Attenuation(settings, 40.0f), 0.0f);
}

TEST(SpatialMix, DegenerateDistancesStayInRange) {
    // The linear formula would divide by a negative span here. Inside the minimum the gain stays
    // full, and beyond it the sound is silent.
    const auto collapsed = Placed(AudioRolloffMode::Linear, 5.0f, 1.0f); // max below min
    EXPECT_FLOAT_EQ(SpatialMix::Attenuation(collapsed, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(SpatialMix::Attenuation(collapsed, 6.0f), 0.0f);
    const auto zeroMin = Placed(AudioRolloffMode::Logarithmic, 0.0f, 10.0f);
    const float gain = SpatialMix::Attenuation(zeroMin, 5.0f);
    // With a zero minimum only the range is required, not an exact gain.
    EXPECT_GE(gain, 0.0f);
    EXPECT_LE(gain, 1.0f);
}

TEST(SpatialMix, PanFollowsTheSourceInTheListenersFrame) {
    struct Case {
        float yaw;
        glm::vec3 source;
        float pan;
    };
    // The pan is the sideways part of the unit direction to the source: (3, 0, 3) gives 3 /
    // sqrt(18) = 0.7071. Front and back both give 0. A source on the listener has no direction,
    // and normalising it would divide by zero.
    const Case cases[] = {
        {0.0f, {5, 0, 0}, 1.0f},   {0.0f, {-5, 0, 0}, -1.0f},  {0.0f, {0, 0, 5}, 0.0f},
        {0.0f, {0, 0, -5}, 0.0f},  {0.0f, {3, 0, 3}, 0.7071f}, {180.0f, {5, 0, 0}, -1.0f},
        {90.0f, {0, 0, -5}, 1.0f}, // turned to +X, -Z is on the right
        {0.0f, {0, 0, 0}, 0.0f},   // on the listener: centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " source " << c.source.x << "," << c.source.z);
        EXPECT_NEAR(SpatialMix::Pan(TurnedBy(c.yaw), c.source), c.pan, 1e-3f);
    }
}

TEST(SpatialMix, CentreKeepsBothSidesAndHardPanSilencesOne) {
    const auto centre = SpatialMix::Panned(0.8f, 0.0f);
    EXPECT_FLOAT_EQ(centre.volume, 0.8f);
    EXPECT_NEAR(centre.left, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.right, 1.0f, 1e-5f);
    const auto right = SpatialMix::Panned(1.0f, 1.0f);
    EXPECT_NEAR(right.left, 0.0f, 1e-5f);
    EXPECT_NEAR(right.right, 1.0f, 1e-5f);
    // The near side stays at full gain while the far side drops. The bounds on the right leave the
    // exact shape of the pan curve open.
    const auto halfLeft = SpatialMix::Panned(1.0f, -0.5f);
    EXPECT_NEAR(halfLeft.left, 1.0f, 1e-5f);
    EXPECT_LT(halfLeft.right, 0.8f);
    EXPECT_GT(halfLeft.right, 0.2f);
}

TEST(SpatialMix, BlendMixesPlacedAndUnplacedSound) {
    ListenerPose listener;
    const glm::vec3 farRight(20.0f, 0.0f, 0.0f); // attenuation 0.1 with min 2
    auto settings = Placed(AudioRolloffMode::Logarithmic, 2.0f, 500.0f);

    settings.spatialBlend = 0.0f;
    // At blend 0 neither distance nor side may have any effect.
    EXPECT_EQ(SpatialMix::Compute(settings, 0.6f, listener, farRight), SpatialMix::Panned(0.6f, 0.0f));

    settings.spatialBlend = 1.0f;
    const auto placed = SpatialMix::Compute(settings, 0.6f, listener, farRight);
    EXPECT_NEAR(placed.volume, 0.06f, 1e-5f);
    EXPECT_NEAR(placed.left, 0.0f, 1e-5f);

    settings.spatialBlend = 0.5f;
    const auto half = SpatialMix::Compute(settings, 0.6f, listener, farRight);
    // Both parts are blended halfway. The gain lies between 1 and 0.1, which gives 0.55, and the
    // pan lies between 0 and 1, which gives 0.5.
    EXPECT_NEAR(half.volume, 0.6f * 0.55f, 1e-5f);
    EXPECT_EQ(half, SpatialMix::Panned(0.6f * 0.55f, 0.5f));
}
