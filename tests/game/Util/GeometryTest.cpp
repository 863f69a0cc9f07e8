/*
 * Checks direction and angle arithmetic against tables of worked cases, then the search and
 * deletion of child transforms, and finally the platform and cursor answers on a desktop build.
 * The arithmetic is called directly with no engine running; only the child test creates an engine
 * and a driver, because deletion needs a frame to take effect. Directions have +y up and +z ahead,
 * and angles are in degrees.
 */
#include "engine/core/Engine.h"
#include "engine/core/HeadlessDriver.h"
#include "game/Scripts/Util/CameraUtil.h"
#include "game/Scripts/Util/CursorUtil.h"
#include "game/Scripts/Util/PlatformUtil.h"
#include "game/Scripts/Util/TransformUtil.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using game::CameraUtil;
using game::TransformUtil;

namespace {

// Compares each axis with a small tolerance, since results from sines and cosines are rarely
// exact, and names the axis that differs.
void ExpectVec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-5f) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-5f) << "z";
}

// Sine and cosine of 45 degrees, the length of each part of a unit vector halfway between two
// axes.
const float kHalf = std::sqrt(0.5f);

} // namespace

TEST(Geometry, DirectionAfterRotationXY) {
    // x lifts the direction and y turns it about the vertical, with positive y going from +z
    // towards +x. Both are added to the angles dir already has: {1, 0, 0} has heading 90, so y =
    // -90 gives heading 0, and x = 45 then splits the length evenly between +y and +z.
    struct Case {
        glm::vec3 dir;
        float x, y;
        glm::vec3 want;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 0, {0, 0, 1}},
        {{0, 0, 1}, 90, 0, {0, 1, 0}},
        {{0, 0, 1}, 135, 0, {0, 1, 0}},          // pitch stays at 90
        {{0, 0, 1}, -45, 0, {0, -kHalf, kHalf}}, // down
        {{0, 0, 1}, 0, 90, {1, 0, 0}},           // sideways towards +x
        {{1, 0, 0}, 0, 0, {1, 0, 0}},            // heading kept
        {{-1, 0, 0}, 0, 0, {-1, 0, 0}},
        {{0, 0, -1}, 0, 0, {0, 0, -1}},
        {{0, -kHalf, kHalf}, 45, 0, {0, 0, 1}},  // a downward aim lifted level
        {{1, 0, 0}, 45, -90, {0, kHalf, kHalf}}, // up and turned back to +z
        {{0, 1, 0}, 0, 0, {0, 1, 0}},            // straight up: no heading
        {{0, 0, 0}, 0, 0, {0, 0, 1}},            // no direction: straight ahead
        {{0, 0, 5}, 90, 0, {0, 1, 0}},           // length does not matter
    };
    for (const Case& c : cases) {
        // ExpectVec does not know which case it checks, so the inputs are attached to its failure
        // messages.
        SCOPED_TRACE(testing::Message()
                     << c.dir.x << "," << c.dir.y << "," << c.dir.z << " " << c.x << " " << c.y);
        ExpectVec(TransformUtil::GetDirectionAfterRotationXY(c.dir, c.x, c.y), c.want);
    }
}

TEST(Geometry, RotateDirectionByXTiltsUpAboutTheSideAxis) {
    ExpectVec(TransformUtil::RotateDirectionByX({0, 0, 1}, 45), {0, kHalf, kHalf});
    ExpectVec(TransformUtil::RotateDirectionByX({1, 0, 0}, 45), {kHalf, kHalf, 0});
    ExpectVec(TransformUtil::RotateDirectionByX({0, 0, 1}, -90), {0, -1, 0});
    // The input has length 2 and no tilt is asked for, so this shows that the result is
    // normalised.
    ExpectVec(TransformUtil::RotateDirectionByX({0, 0, 2}, 0), {0, 0, 1});
    const glm::vec3 up = TransformUtil::RotateDirectionByX({0, 1, 0}, 30); // degenerate look: finite
    // A vertical direction has no unique side axis to tilt about, so only the length is checked
    // and not where the result points.
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
}

TEST(Geometry, ClampAngle) {
    struct Case {
        float angle, min, max, want;
    };
    // Whole turns are removed before limiting: 370 becomes 10 and -370 becomes -10. 200 is not
    // rewritten as -160, so it ends at the upper limit 80. In the last case min is above max, and
    // min wins.
    for (const Case c : {Case{370, -80, 80, 10}, Case{-100, -80, 80, -80}, Case{-370, -80, 80, -10},
                         Case{720, -80, 80, 0}, Case{200, -80, 80, 80}, Case{45, 10, 5, 10}}) {
        EXPECT_FLOAT_EQ(CameraUtil::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
    }
}

TEST(Geometry, ChildHelpers) {
    engine::Engine engine;
    engine::HeadlessDriver driver(engine);
    auto root = engine::CreateGameObject("List");
    // The tree is List with children A and Target; A holds another Target, which holds Deep. The
    // repeated name makes the search order visible.
    auto a = engine::CreateGameObject("A", &root->GetTransform());
    auto a1 = engine::CreateGameObject("Target", &a->GetTransform());
    auto b = engine::CreateGameObject("Target", &root->GetTransform());
    auto deep = engine::CreateGameObject("Deep", &a1->GetTransform());

    // Depth first: the Target under A comes before the later direct child.
    EXPECT_EQ(TransformUtil::RecursiveFindChild(root->GetTransform(), "Target"), &a1->GetTransform());
    EXPECT_EQ(TransformUtil::RecursiveFindChild(root->GetTransform(), "Deep"), &deep->GetTransform());
    EXPECT_EQ(TransformUtil::RecursiveFindChild(root->GetTransform(), "List"), nullptr); // not itself
    EXPECT_EQ(TransformUtil::RecursiveFindChild(root->GetTransform(), "missing"), nullptr);

    TransformUtil::DeleteAllChild(root->GetTransform());
    // Deleted children disappear only when a frame has run. Their own descendants go with them,
    // which the handle to deep shows, while the root stays.
    driver.RunFrames(1);
    EXPECT_TRUE(root);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(deep);
    EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
}

TEST(Platform, DesktopAnswers) {
    // These answers are compile-time constants, so a wrong one stops the build instead of failing
    // at run time.
    static_assert(game::PlatformUtil::IsPC() && game::PlatformUtil::IsNotEditor());
    static_assert(!game::PlatformUtil::IsAndroid() && !game::PlatformUtil::IsIOS() &&
                  !game::PlatformUtil::IsEditor());
    game::CursorUtil::Hide();
    EXPECT_TRUE(game::CursorUtil::HideRequested());
    // The request is static state; ending with Show leaves the cursor visible for later tests.
    game::CursorUtil::Show();
    EXPECT_FALSE(game::CursorUtil::HideRequested());
}
