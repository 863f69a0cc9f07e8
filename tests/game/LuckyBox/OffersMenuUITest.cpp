// The offers view played as a player would: opened, bought from, rotated, closed.
#include "game/ui/OffersMenuUI.h"

#include "game/Scripts/Manager/OffersManager.h"
#include "game/persistence/CacheUtil.h"
#include "tests/game/LuckyBox/LobbyViewScene.h"

#include <gtest/gtest.h>

using game::OffersManager;
using game::OffersMenuUI;
using Type = game::CurrencyData::CurrencyType;

namespace {

// Fixture for the offers view. Unlike the manager's own tests it sets no list, so titles, prices
// and times come from the authored data and change with it. The view is placed by PlaceView() and
// not in SetUp(), which lets a test change the stored state first.
class OffersViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        OffersManager::IsCounted = false;
        offers = &engine::CreateGameObject("OffersManager")->AddComponent<OffersManager>();
    }
    // The flag is static, so it would otherwise carry over into the next test.
    void TearDown() override { OffersManager::IsCounted = false; }

    void PlaceView() {
        ASSERT_NE(scene.Place("Prefabs/UI/Offers/OffersMenu"), nullptr);
        scene.driver.RunFrames(1);
        scene.collector->Reinitialize(); // the scene is indexed again once the view is placed
        view = OffersMenuUI::Instance();
        ASSERT_NE(view, nullptr);
    }
    // Find() gives null for an object that is not shown, so this tells which of the currency icons
    // is on.
    bool IconShown(const std::string& name) { return scene.Find(name) != nullptr; }

    LobbyViewScene scene;
    OffersManager* offers = nullptr;
    OffersMenuUI* view = nullptr;
};

} // namespace

TEST_F(OffersViewTest, OpenBuyRotateAndClose) {
    PlaceView();
    EXPECT_FALSE(view->IsVisible()); // starts hidden
    ASSERT_TRUE(scene.Click("OpenOffers"));
    ASSERT_TRUE(view->IsVisible());
    // The first run's offer timer is already due: the first frame moves on to the second offer,
    // Plate Carrier at 1800 gold less 25%.
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("OfferTitle"), "Get Plate Carrier");
    EXPECT_EQ(scene.TextOf("OfferDiscount"), "25% off");
    // 1800 x 0.75 = 1350.
    EXPECT_EQ(scene.TextOf("BuyLabel"), "Buy for 1350");
    EXPECT_EQ(scene.TextOf("OfferTime"), "06:00:00");
    EXPECT_TRUE(IconShown("Gold"));
    EXPECT_FALSE(IconShown("Diamond"));
    EXPECT_FALSE(view->buyButton->interactable); // no gold yet
    // The button is disabled, so the click's result is ignored; the item and the balance are what
    // must not change.
    scene.Click("Buy");
    EXPECT_FALSE(game::PurchaseManager::IsPurchased("torso_plate_carrier"));
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::GOLD), 0);

    game::CurrencyManager::SetCurrency(Type::GOLD, 2000);
    scene.driver.RunFrames(1);
    ASSERT_TRUE(view->buyButton->interactable);
    ASSERT_TRUE(scene.Click("Buy"));
    // 2000 less 1350 leaves 650, too little for the next offer at 1500, which is why its button is
    // off below.
    EXPECT_EQ(game::CurrencyManager::GetCurrency(Type::GOLD), 650);
    EXPECT_TRUE(game::PurchaseManager::IsPurchased("torso_plate_carrier"));
    // The purchase takes effect on the offer shown only in the following frame.
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("OfferTitle"), "Get Cyber Ninja"); // 2500 gold less 40%
    EXPECT_EQ(scene.TextOf("BuyLabel"), "Buy for 1500");
    EXPECT_FALSE(view->buyButton->interactable);
    EXPECT_EQ(scene.TextOf("OfferTime"), "04:00:00");
    engine::WallClock::Advance(std::chrono::minutes(30));
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.TextOf("OfferTime"), "03:30:00");

    ASSERT_TRUE(scene.Click("Close"));
    EXPECT_FALSE(view->IsVisible());
    // Closing and opening again keeps the current offer; only expiry or a purchase moves it on.
    ASSERT_TRUE(scene.Click("OpenOffers"));
    EXPECT_EQ(scene.TextOf("OfferTitle"), "Get Cyber Ninja");
}

TEST_F(OffersViewTest, NoOfferToShowHidesTheViewAndItsButton) {
    game::CacheUtil::Set(OffersManager::OfferItemIndexKey, 40); // beyond the authored list
    PlaceView();
    ASSERT_NE(scene.Find("OpenOffers"), nullptr);
    // The button is still there at this point. Opening asks for an offer, finds none at index 40,
    // and so the view stays hidden and the button disappears.
    ASSERT_TRUE(scene.Click("OpenOffers"));
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(offers->IsViewEnabled());
    EXPECT_EQ(scene.Find("OpenOffers"), nullptr);
    scene.driver.RunFrames(5);
    // Further frames do not rotate or repair the stored index.
    EXPECT_EQ(game::CacheUtil::Get(OffersManager::OfferItemIndexKey, 0), 40);
}
