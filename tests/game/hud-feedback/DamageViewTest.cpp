// The damage view and the crosshair as the local player sees them: the red flash adding up and
// fading, the numbers over the characters hit (off screen while behind the camera, back in the pool
// after 0.7 s), the arrows toward the attacker on the circle around the centre, and the crosshair's
// spread capped and closing a little each frame.
#include "FeedbackScene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/hud/CrossHireUI.h"
#include "game/hud/DamageViewUI.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using hudfeedback::FeedbackScene;

// The centre of an object in screen pixels from the bottom-left corner.
glm::vec2 ScreenCentre(const engine::GameObject& object) {
    // ScreenCenter counts y downward from the top, while the tests below expect up to be positive,
    // so y is flipped: on a screen 720 high, 100 becomes 620.
    const glm::vec2 window = object.GetComponent<engine::RectTransform>()->ScreenCenter();
    return {window.x, engine::Canvas::ScreenSize().y - window.y};
}

// Builds the view on the scene's canvas and gives it a handle to the scene's character, which the
// arrows need. One frame has already run when a test body starts.
class DamageView : public ::testing::Test {
protected:
    void SetUp() override {
        view = &game::DamageViewUI::Build(scene.Canvas());
        view->character = scene.character->GetHandle();
        scene.driver.RunFrames(1);
    }

    FeedbackScene scene;
    game::DamageViewUI* view = nullptr;
};

TEST_F(DamageView, HitsInOneFrameAddUpAndTheFlashFadesAtHalfAPerSecond) {
    // A point of damage is worth 0.01 of alpha, so two hits of 30 before the same frame give 0.6
    // and not 0.3.
    view->GetDamage(30);
    view->GetDamage(30);
    scene.driver.RunFrames(1);
    EXPECT_NEAR(view->FlashAlpha(), 0.6f, 1e-4f);

    // Clears what is left of the 0.6, so that the fade below starts from exactly 0.4.
    view->ResetDamage();
    EXPECT_EQ(view->FlashAlpha(), 0.0f);
    view->GetDamage(40);
    scene.driver.RunFrames(1);
    EXPECT_NEAR(view->FlashAlpha(), 0.4f, 1e-4f) << "the first frame shows the full strength";
    // A frame lasts about 1/30 s, so 12 of them take 0.4 x 0.5 = 0.2 off the strength.
    scene.driver.RunFrames(12); // 0.4 s
    EXPECT_NEAR(view->FlashAlpha(), 0.2f, 0.02f);
    // After 0.83 s the fade would have taken about 0.42 from 0.4; the strength has to stop at zero
    // and not go negative.
    scene.driver.RunFrames(13); // 0.83 s in all
    EXPECT_EQ(view->FlashStrength(), 0.0f);
    EXPECT_EQ(view->FlashAlpha(), 0.0f);
    const auto* flash = view->GetGameObject().GetComponent<engine::UiImage>();
    EXPECT_EQ(flash->color, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)) << "reset to red without alpha";
}

TEST_F(DamageView, AHitWhileTheViewIsHiddenLeavesNoFlash) {
    // The hit arrives while the object is inactive, and the object is active again before any
    // frame runs. A strength kept from the hidden time would therefore show in the two frames
    // below.
    view->GetGameObject().SetActive(false);
    view->GetDamage(50);
    view->GetGameObject().SetActive(true);
    scene.driver.RunFrames(2);
    EXPECT_EQ(view->FlashStrength(), 0.0f);
    EXPECT_EQ(view->FlashAlpha(), 0.0f);
}

TEST_F(DamageView, ANumberFollowsItsPositionAndGoesBackToThePoolAfterSevenTenths) {
    // The point lies on the camera's line of sight, so its number is expected in the middle of the
    // screen.
    view->ShowDamageOnPosition({0.0f, 0.0f, 10.0f}, 25);
    scene.driver.RunFrames(1);
    ASSERT_EQ(view->DamageTexts().size(), 1u);
    // The raw pointer is still used after the number has expired. That works because an expired
    // number is switched off and parked in the pool, not destroyed.
    engine::GameObject* number = view->DamageTexts()[0].Get();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponentInChildren<engine::Text>()->text, "-25");
    const glm::vec2 screen = scene.Screen();
    EXPECT_NEAR(ScreenCentre(*number).x, screen.x / 2.0f, 1.0f);
    EXPECT_NEAR(ScreenCentre(*number).y, screen.y / 2.0f, 1.0f);

    // Turning right moves it to the left of the screen.
    scene.Look(20.0f);
    scene.driver.RunFrames(1);
    EXPECT_LT(ScreenCentre(*number).x, screen.x / 2.0f - 50.0f);

    // Together with the two frames already run this passes the 0.7 s lifetime.
    scene.driver.RunSeconds(0.7);
    EXPECT_TRUE(view->DamageTexts().empty());
    EXPECT_FALSE(number->ActiveSelf());
    EXPECT_GE(game::PoolManager::Instance().ParkedCount(game::DamageViewUI::kDamageTextPool), 1u);

    // The next number reuses a parked one.
    const std::size_t parked = game::PoolManager::Instance().ParkedCount(game::DamageViewUI::kDamageTextPool);
    view->ShowDamageOnPosition({0.0f, 0.0f, 10.0f}, 7);
    EXPECT_EQ(game::PoolManager::Instance().ParkedCount(game::DamageViewUI::kDamageTextPool), parked - 1);
}

TEST_F(DamageView, MoreNumbersThanThePoolHoldsAreMadeFromTheTemplateAndAllGoBack) {
    // Each number gets its own value and place, so a mix-up between pooled objects would show in
    // the texts.
    for (int i = 1; i <= 10; ++i)
        view->ShowDamageOnPosition({0.2f * static_cast<float>(i), 0.0f, 10.0f}, i);
    scene.driver.RunFrames(1);
    ASSERT_EQ(view->DamageTexts().size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        // DamageTexts keeps the order of the calls: the number for i sits at index i - 1.
        engine::GameObject* number = view->DamageTexts()[static_cast<std::size_t>(i - 1)].Get();
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->ActiveInHierarchy());
        for (const engine::Text* text : number->GetComponentsInChildren<engine::Text>())
            EXPECT_EQ(text->text, "-" + std::to_string(i)) << "the number and its shadow";
    }
    scene.driver.RunSeconds(0.7);
    EXPECT_TRUE(view->DamageTexts().empty());
    // Numbers made beyond the pool's stock are parked as well, so the pool has grown to ten and
    // none was thrown away.
    EXPECT_EQ(game::PoolManager::Instance().ParkedCount(game::DamageViewUI::kDamageTextPool), 10u);
}

TEST_F(DamageView, ANumberBehindTheCameraStaysOffScreenUntilItExpires) {
    // The camera looks along +z from near the origin, so a negative z puts the point behind it.
    view->ShowDamageOnPosition({0.0f, 1.0f, -6.0f}, 40);
    engine::GameObject* number = view->DamageTexts().at(0).Get();
    ASSERT_NE(number, nullptr);
    const float h = scene.Screen().y;
    // Twenty frames are about 0.67 s, just short of the 0.7 s lifetime, so the number must exist
    // in each of them. It waits at (0, 2h), a full screen height above the top edge, as a point
    // behind the camera could otherwise be projected into the picture. The further 0.1 s then
    // takes it past its end.
    for (int frame = 0; frame < 20; ++frame) {
        scene.driver.RunFrames(1);
        ASSERT_FALSE(view->DamageTexts().empty()) << frame;
        EXPECT_NEAR(ScreenCentre(*number).y, 2.0f * h, 1.0f) << frame;
        EXPECT_NEAR(ScreenCentre(*number).x, 0.0f, 1.0f) << frame;
    }
    scene.driver.RunSeconds(0.1);
    EXPECT_TRUE(view->DamageTexts().empty());
}

// The arrow's placement for an enemy at an angle from the view (counter-clockwise positive).
struct ArrowCase {
    const char* what;
    float angle;
    glm::vec2 edge;     // shares of the screen
    // A zero vector stands for "no exact position given": the test then checks only the distance
    // from the centre and the direction of the arrow.
    glm::vec2 position; // screen centre + radius x (this)
};

TEST(DamageArrowPlacement, SitsOnTheCircleTowardTheEdgePoint) {
    const glm::vec2 screen(1280.0f, 720.0f);
    // For an attacker straight to the side the edge point lies at 1 - s, about 0.29 of the height,
    // so below the middle. On a screen 720 high that is y = 211 instead of 360.
    const float s = std::sqrt(0.5f);
    const ArrowCase cases[] = {
        {"straight ahead: top", 0.0f, {0.5f, 1.0f}, {0.0f, 1.0f}},
        {"behind: bottom", 180.0f, {0.5f, 0.0f}, {0.0f, -1.0f}},
        {"behind, the other way round", -180.0f, {0.5f, 0.0f}, {0.0f, -1.0f}},
        {"90 degrees right", -90.0f, {1.0f, 1.0f - s}, {0.0f, 0.0f}},
        {"90 degrees left", 90.0f, {0.0f, 1.0f - s}, {0.0f, 0.0f}},
    };
    for (const ArrowCase& c : cases) {
        const auto place = game::DamageViewUI::PlaceIndicator(c.angle, screen);
        EXPECT_NEAR(place.edgePoint.x, c.edge.x * screen.x, 0.5f) << c.what;
        EXPECT_NEAR(place.edgePoint.y, c.edge.y * screen.y, 0.5f) << c.what;
        const glm::vec2 fromCentre = place.position - screen * 0.5f;
        // The radius depends on the height alone: 0.35 x 720 = 252 pixels, also toward the wider
        // sides.
        EXPECT_NEAR(glm::length(fromCentre), 0.35f * screen.y, 0.5f) << c.what << ": on the circle";
        if (c.position != glm::vec2(0.0f)) {
            EXPECT_NEAR(fromCentre.x, c.position.x * 0.35f * screen.y, 0.5f) << c.what;
            EXPECT_NEAR(fromCentre.y, c.position.y * 0.35f * screen.y, 0.5f) << c.what;
        }
        // It points outward: its up turned by its rotation is the way from the centre.
        const float r = glm::radians(place.rotation);
        // The up vector (0, 1) turned counter-clockwise by r. A rotation of 180 degrees gives (0,
        // -1), which is the outward direction at the bottom of the circle. The limit of 0.999
        // allows an error of about 2.5 degrees.
        const glm::vec2 up(-std::sin(r), std::cos(r));
        EXPECT_GT(glm::dot(up, glm::normalize(fromCentre)), 0.999f) << c.what;
    }
    // 90 degrees right: the right half, below the middle, the edge point at y ~ 0.29 H.
    const auto right = game::DamageViewUI::PlaceIndicator(-90.0f, screen);
    EXPECT_NEAR(right.edgePoint.y / screen.y, 0.29f, 0.005f);
    // The exact place is left open for the sides in the table, so the quadrant is checked here.
    EXPECT_GT(right.position.x, screen.x * 0.5f);
    EXPECT_LT(right.position.y, screen.y * 0.5f);
}

TEST_F(DamageView, AnArrowPointsAtTheAttackerTurnsWithTheCameraAndLeavesAfterOneAndAHalfSeconds) {
    const glm::vec2 screen = scene.Screen();
    const glm::vec2 centre = screen * 0.5f;
    const float radius = 0.35f * screen.y;
    // The argument is the attacker's place in the world, not a direction on the screen. The
    // arrow's angle is worked out again as the camera turns, which the two Look calls below rely
    // on.
    view->IndicateDamageDirection({0.0f, 0.0f, 12.0f}); // straight ahead
    ASSERT_EQ(view->Indicators().size(), 1u);
    engine::GameObject* arrow = view->Indicators()[0];
    scene.driver.RunFrames(1);
    EXPECT_NEAR(ScreenCentre(*arrow).x, centre.x, 1.0f);
    EXPECT_NEAR(ScreenCentre(*arrow).y, centre.y + radius, 1.0f) << "top of the circle";

    scene.Look(-90.0f); // the attacker is now 90 degrees to the right
    scene.driver.RunFrames(1);
    // Measured from the centre with y upward, so a negative y means the lower half.
    const glm::vec2 turned = ScreenCentre(*arrow) - centre;
    EXPECT_GT(turned.x, 0.0f) << "right half";
    EXPECT_LT(turned.y, 0.0f) << "below the middle";
    EXPECT_NEAR(glm::length(turned), radius, 1.5f);

    scene.Look(180.0f);
    scene.driver.RunFrames(1);
    EXPECT_NEAR(ScreenCentre(*arrow).y, centre.y - radius, 1.0f) << "behind: bottom of the circle";

    // The arrow has a life of 1.5 s from the hit, and turning the camera does not renew it: the
    // three frames before count toward it.
    scene.driver.RunSeconds(1.5);
    EXPECT_TRUE(view->Indicators().empty());
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_GE(game::PoolManager::Instance().ParkedCount(game::DamageViewUI::kIndicatorPool), 1u);
}

TEST_F(DamageView, OpeningAMenuReturnsEveryArrowAtOnce) {
    view->IndicateDamageDirection({5.0f, 0.0f, 1.0f});
    view->IndicateDamageDirection({-5.0f, 0.0f, 1.0f});
    scene.driver.RunFrames(1);
    // A copy, because DeactivateAllIndicators empties the view's own list and the loop below still
    // needs the arrows.
    const std::vector<engine::GameObject*> arrows = view->Indicators();
    ASSERT_EQ(arrows.size(), 2u);
    view->DeactivateAllIndicators();
    EXPECT_TRUE(view->Indicators().empty());
    for (engine::GameObject* arrow : arrows)
        EXPECT_FALSE(arrow->ActiveSelf());
    // One more frame shows that the view's update does not bring the arrows back.
    scene.driver.RunFrames(1);
    EXPECT_TRUE(view->Indicators().empty());
}

TEST_F(DamageView, WithoutALocalCharacterNoArrowIsShown) {
    // An empty handle, as when there is no local character. The call has to return without adding
    // an arrow, since there is nobody to measure the direction from.
    view->character = {};
    view->IndicateDamageDirection({0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(view->Indicators().empty());
}

class Crosshair : public ::testing::Test {
protected:
    void SetUp() override {
        crosshair = &game::CrossHireUI::Build(scene.Canvas());
        scene.driver.RunFrames(1);
    }
    // Where the left bar is now; LeftPos() gives where it rests, and the difference is the spread.
    float LeftX() const { return crosshair->leftRect->anchoredPosition.x; }

    FeedbackScene scene;
    game::CrossHireUI* crosshair = nullptr;
};

TEST_F(Crosshair, ASpreadOfAHundredIsCappedAtFiftyAndClosesHalfAUnitAFrame) {
    EXPECT_FALSE(crosshair->hitMarker->ActiveSelf());
    // The resting x is negative, so opening the crosshair makes it smaller still, while the right
    // and upper bars move the positive way.
    const float rest = crosshair->LeftPos().x;
    ASSERT_LT(rest, 0.0f);
    crosshair->AddForce(100.0f);
    scene.driver.RunFrames(1);
    EXPECT_FLOAT_EQ(crosshair->forceVariable, 50.0f);
    EXPECT_FLOAT_EQ(LeftX(), rest - 50.0f);
    EXPECT_FLOAT_EQ(crosshair->rightRect->anchoredPosition.x, crosshair->RightPos().x + 50.0f);
    EXPECT_FLOAT_EQ(crosshair->upRect->anchoredPosition.y, crosshair->UpPos().y + 50.0f);
    EXPECT_FLOAT_EQ(crosshair->bottomRect->anchoredPosition.y, crosshair->BottomPos().y - 50.0f);

    // Ten frames take off 10 x 0.5, from 50 to 45. Time does not enter into it, so a higher frame
    // rate closes the crosshair sooner.
    scene.driver.RunFrames(10);
    EXPECT_FLOAT_EQ(crosshair->forceVariable, 45.0f) << "per frame, not per second";
    scene.driver.RunFrames(100);
    // The last step may carry the value slightly below zero, hence "at most zero" here and half a
    // unit of tolerance for the bar's position.
    EXPECT_LE(crosshair->forceVariable, 0.0f);
    EXPECT_NEAR(LeftX(), rest, 0.5f);

    // A second shot adds to what is left.
    crosshair->AddForce(4.0f);
    // Two calls before one frame add up to 8, and that frame takes off 0.5. The tolerance covers
    // the small remainder of the first shot.
    crosshair->AddForce(4.0f);
    scene.driver.RunFrames(1);
    EXPECT_NEAR(crosshair->forceVariable, 7.5f, 0.5f);
}

TEST_F(Crosshair, TakesTheTargetsColourOnEveryBar) {
    crosshair->ChangeCrossFireColor(game::CrossHireUI::kTargetColor);
    // Over an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(crosshair->imageList.empty());
    for (const auto& image : crosshair->imageList)
        EXPECT_EQ(image->color, game::CrossHireUI::kTargetColor);
    crosshair->ChangeCrossFireColor(game::CrossHireUI::kDefaultColor);
    // Read from the left bar's own image and not through imageList, which ties the list to what is
    // drawn.
    EXPECT_EQ(crosshair->leftRect->GetGameObject().GetComponent<engine::UiImage>()->color,
              game::CrossHireUI::kDefaultColor);
}

} // namespace
