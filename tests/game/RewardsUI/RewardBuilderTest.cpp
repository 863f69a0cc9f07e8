// The end-of-match reward panel as the match flow fills it in.
#include "game/ui/RewardBuilder.h"

#include "RewardsScene.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

namespace {

// Places the reward panel template in a headless scene, hides its three areas, then sets only
// money and experience and checks after one frame which areas are shown, what they read and where
// they sit.
TEST(RewardBuilderPanel, ShowsOnlyTheAreasSetEachWithItsAmount) {
    rewardsui::RewardsScene scene(std::shared_ptr<engine::KeyValueStore>(engine::KeyValueStore::InMemory()));
    auto* panel = scene.Place("Prefabs/UI/Rewards/RewardBuilder").GetComponent<game::RewardBuilder>();
    ASSERT_NE(panel, nullptr);
    panel->HideAll();
    EXPECT_FALSE(panel->money.IsShown() || panel->diamond.IsShown() || panel->experience.IsShown());

    panel->SetMoneyReward(300);
    panel->SetExpReward(150);
    scene.driver.RunFrames(1);
    EXPECT_TRUE(panel->money.IsShown());
    EXPECT_FALSE(panel->diamond.IsShown());
    EXPECT_TRUE(panel->experience.IsShown());
    EXPECT_EQ(panel->money.text->text, "+300");
    EXPECT_EQ(panel->experience.text->text, "+150");
    // The shown areas sit side by side, centred in the panel.
    const auto moneyRect = panel->money.object->GetComponent<engine::RectTransform>()->ScreenRect();
    const auto expRect = panel->experience.object->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LT(moneyRect.Max().x, expRect.position.x);
    const auto panelRect = panel->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    // The midpoint between money's left edge and experience's right edge must match the panel's
    // centre: outer edges at 500 and 780 give 640, and a difference of up to 2 pixels passes.
    EXPECT_NEAR((moneyRect.position.x + expRect.Max().x) / 2.0f, panelRect.Center().x, 2.0f);
}

} // namespace
