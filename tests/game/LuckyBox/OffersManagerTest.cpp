/*
 * Checks the rotating offers: what one costs, when it gives way to the next, what buying does and
 * when the view is switched off. The fixture hooks two callbacks into the manager, which put shown
 * content into changes_ and the on/off state into viewEnabled_. Create() comes first, since the
 * manager is dormant until then; after it, Frame() moves time on and lets a due offer rotate. The
 * index of the current offer is kept in the cache, outside the manager, so tests can set it
 * beforehand and read it afterwards.
 */
#include "game/Scripts/Manager/OffersManager.h"

#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/persistence/CacheUtil.h"
#include "tests/game/LuckyBox/EconomyFixture.h"
#include "tests/game/Util/LogCapture.h"

using game::OffersManager;
using namespace std::chrono_literals;

namespace {

// Fixture with three offers that last 1, 2 and 3 hours, so the time left after a rotation also
// tells which offer started. Two are priced in gold and one in diamonds, which lets the currency
// icon index change as well.
class OffersTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The flag is static and outlives a manager. Left set by one test, it would keep the next
        // one from counting its session.
        OffersManager::IsCounted = false;
        offers_ = Spawn<OffersManager>("OffersManager");
        offers_->change = [this](const OffersManager::Content& content) { changes_.push_back(content); };
        offers_->setViewEnabled = [this](bool enabled) { viewEnabled_ = enabled; };
        dataList_ = {Offer("a", Weapon("offer_a", "Tempest AR", {CurrencyType::GOLD, 150}), 0.3f, 1),
                     Offer("b", Weapon("offer_b", "Katana", {CurrencyType::DIAMOND, 40}), 0.25f, 2),
                     Offer("c", Weapon("offer_c", "Machete", {CurrencyType::GOLD, 12}), 0.3f, 3)};
        offers_->dataList = dataList_;
    }
    void TearDown() override {
        OffersManager::IsCounted = false;
        EconomyTest::TearDown();
    }

    static OffersManager::Data Offer(std::string id, std::shared_ptr<game::WeaponData> item, float discount,
                                     int hours) {
        OffersManager::Data data;
        data.id = std::move(id);
        data.title = item->title;
        data.rewardItem = std::move(item);
        data.discount = discount;
        data.offerTime = {hours, 0, 0};
        return data;
    }
    // The lobby's manager of a new scene: the old one goes, a fresh one with the test list comes.
    void Respawn() {
        engine::Destroy(offers_->GetGameObject());
        // Destroy() alone leaves the removal pending; flushing makes sure the old manager is gone
        // before the new one is spawned.
        engine_->FlushDestroyed();
        offers_ = Spawn<OffersManager>("OffersManager");
        // Only this callback is attached again, so a respawned manager adds nothing to changes_.
        offers_->setViewEnabled = [this](bool enabled) { viewEnabled_ = enabled; };
        offers_->dataList = dataList_;
    }
    std::string CurrentId() const { return offers_->CurrentData() ? offers_->CurrentData()->id : "none"; }

    OffersManager* offers_ = nullptr;
    std::vector<OffersManager::Data> dataList_;
    std::vector<OffersManager::Content> changes_;
    bool viewEnabled_ = true;
};

} // namespace

TEST_F(OffersTest, PricesAndTextsOfTheCurrentOffer) {
    // One gold short of the discounted price, to test the boundary.
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 104);
    EXPECT_FALSE(offers_->IsEnabled()); // dormant until the view asks for content
    offers_->Create();
    EXPECT_TRUE(offers_->IsEnabled());
    ASSERT_EQ(changes_.size(), 1u);
    const OffersManager::Content& shown = changes_[0];
    EXPECT_EQ(shown.currency, (game::Currency{CurrencyType::GOLD, 105})); // 150 x 0.7
    EXPECT_EQ(shown.title, "Get Tempest AR");
    EXPECT_EQ(shown.discount, "30% off");
    EXPECT_EQ(shown.buy, "Buy for 105");
    EXPECT_EQ(shown.currencyIndex, 0);
    EXPECT_EQ(shown.texture.name, "Textures/Items/offer_a");
    EXPECT_FALSE(offers_->IsBuyInteractable()); // 104 gold
    offers_->Create();                          // already created: nothing new
    EXPECT_EQ(changes_.size(), 1u);

    struct Case {
        int amount;
        float discount;
        int price;
    };
    // A fractional price is rounded up: 12 less 30% is 8.4 and costs 9. Whole results have to stay
    // as they are, so 150 less 30% gives 105 and not 106, and no discount leaves 7 at 7.
    for (const Case c : {Case{150, 0.3f, 105}, Case{12, 0.3f, 9}, Case{40, 0.25f, 30}, Case{7, 0.0f, 7}}) {
        OffersManager::Data data = offers_->dataList[0];
        data.rewardItem = Weapon("p", "x", {CurrencyType::DIAMOND, c.amount});
        data.discount = c.discount;
        EXPECT_EQ(OffersManager::Price(data), (game::Currency{CurrencyType::DIAMOND, c.price}))
            << c.amount << " less " << c.discount;
    }
}

TEST_F(OffersTest, RotatesOnExpiryThroughTheListAndBackToTheFirst) {
    offers_->Create();
    EXPECT_EQ(CurrentId(), "a");
    // First run: the offer timer holds the start moment, so the first frame after it rotates.
    Frame(1ms);
    EXPECT_EQ(CurrentId(), "b");
    // The new offer starts with its own full duration, counted from the frame that rotated.
    EXPECT_EQ(game::TimeManager::OfferReward::Time_Difference(), game::TimeSpan(2, 0, 0));
    EXPECT_EQ(OffersManager::TimeLeftText(), "02:00:00");
    EXPECT_EQ(changes_.back().buy, "Buy for 30");
    EXPECT_EQ(changes_.back().currencyIndex, 1);

    Frame(2h); // exactly due is not past due
    EXPECT_EQ(CurrentId(), "b");
    Frame(1ms);
    EXPECT_EQ(CurrentId(), "c");
    // Offer c lasts three hours; one millisecond more makes it past due, and after the last offer
    // the index wraps to 0.
    Frame(3h + 1ms);
    EXPECT_EQ(CurrentId(), "a");
    EXPECT_EQ(game::TimeManager::OfferReward::Time_Difference(), game::TimeSpan(1, 0, 0));
    // The default of -1 differs from the expected 0, so a key that was never written would fail
    // here.
    EXPECT_EQ(game::CacheUtil::Get(OffersManager::OfferItemIndexKey, -1), 0);

    // With a single offer the next index wraps onto itself: the same offer stays and gets a fresh
    // hour.
    offers_->dataList.resize(1);
    Frame(1h + 1ms);
    EXPECT_EQ(CurrentId(), "a");
    EXPECT_EQ(game::TimeManager::OfferReward::Time_Difference(), game::TimeSpan(1, 0, 0));
}

TEST_F(OffersTest, BuyingPaysTheDiscountedPriceAndRotatesOnTheNextFrame) {
    offers_->Create();
    Frame(1ms); // the first-run rotation: offer b, 40 diamonds less 25%
    // One diamond more than the price of 30, so the balance after the purchase is 1.
    game::CurrencyManager::SetCurrency(CurrencyType::DIAMOND, 31);
    // The buy button's state is worked out during a frame, so one has to pass after the balance
    // changes.
    Frame();
    ASSERT_TRUE(offers_->IsBuyInteractable());
    // Held separately because CurrentData() moves to another offer after the purchase.
    const auto item = offers_->CurrentData()->rewardItem;

    offers_->Buy();
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 1);
    EXPECT_TRUE(item->IsPurchased());
    EXPECT_FALSE(offers_->IsBuyInteractable());
    // Buy() itself does not rotate; the bought offer stays current until the next frame.
    EXPECT_EQ(CurrentId(), "b");
    // A minute is far short of b's two hours, so it is the purchase and not the clock that brings
    // c. Its three hours count in full from this frame.
    Frame(1min);
    EXPECT_EQ(CurrentId(), "c");
    EXPECT_EQ(game::TimeManager::OfferReward::Time_Difference(), game::TimeSpan(3, 0, 0));

    // An owned item is not charged again; buying it only rotates.
    offers_->dataList[0].rewardItem = item;
    Frame(3h + 1ms);
    ASSERT_EQ(CurrentId(), "a");
    EXPECT_FALSE(offers_->IsBuyInteractable());
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 1000);
    // Offer a now holds the diamond item, at 40 less 30%, or 28 diamonds, with only 1 in the
    // balance. It still rotates, so ownership is considered before the price.
    offers_->Buy();
    Frame();
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), 1);
    EXPECT_EQ(CurrentId(), "b");
}

// 104 gold against a price of 105: the refusal leaves balance and item untouched and logs the
// price. One more gold and an update make the button live.
TEST_F(OffersTest, AnOfferThePlayerCannotAffordIsNotSold) {
    offers_->Create();
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 104);
    utiltest::LogCapture log;
    offers_->Buy();
    EXPECT_EQ(Balance(CurrencyType::GOLD), 104);
    EXPECT_FALSE(offers_->CurrentData()->rewardItem->IsPurchased());
    EXPECT_TRUE(log.Contains("costs 105"));
    game::CurrencyManager::SetCurrency(CurrencyType::GOLD, 105);
    offers_->Update();
    EXPECT_TRUE(offers_->IsBuyInteractable());
}

// Each pass is one program run with two lobby visits, and only the first visit counts. With a
// limit of 2 the stored count goes 1, then 2 which starts over at 0, then 1. Were both visits
// counted, every run would end at 0.
TEST_F(OffersTest, LobbySessionsAreCountedOncePerRun) {
    std::vector<int> counts;
    for (int run = 0; run < 3; ++run) {
        OffersManager::IsCounted = false; // a new program run
        Respawn();
        offers_->gameSessionsToShow = 2;
        offers_->Create();
        Respawn(); // back in the lobby within the same run
        offers_->Create();
        counts.push_back(OffersManager::CurrentSessionsCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1}));
}

TEST_F(OffersTest, NoOfferToShowDisablesTheViewInsteadOfFailing) {
    struct Case {
        const char* what;
        std::size_t offers;
        int storedIndex;
    };
    for (const Case c : {Case{"an empty list", 0, 0}, Case{"an index past the list", 3, 3},
                         Case{"a negative index", 3, -1}}) {
        SCOPED_TRACE(c.what);
        Respawn();
        viewEnabled_ = true;
        offers_->dataList.resize(c.offers);
        // Has to be stored before Create(), which looks up the current offer by this index.
        game::CacheUtil::Set(OffersManager::OfferItemIndexKey, c.storedIndex);
        utiltest::LogCapture log;
        offers_->Create();
        EXPECT_FALSE(viewEnabled_);
        EXPECT_FALSE(offers_->IsViewEnabled());
        EXPECT_FALSE(offers_->IsEnabled());
        EXPECT_EQ(offers_->CurrentData(), nullptr);
        EXPECT_TRUE(log.Contains("the offers view is disabled"));
        offers_->Update(); // even if called, nothing fails or rotates
        offers_->Buy();
        Frame(24h);
        // The unusable index is left as stored, even after a day of game time; the default of 99
        // matches none of the cases.
        EXPECT_EQ(game::CacheUtil::Get(OffersManager::OfferItemIndexKey, 99), c.storedIndex);
    }
}

TEST_F(OffersTest, TheAuthoredOffersLoad) {
    const auto document = engine::Engine::Current().GetResources().LoadJson(OffersManager::kDefaultResource);
    ASSERT_TRUE(document);
    utiltest::LogCapture log;
    OffersManager* authored = offers_;
    ASSERT_TRUE(
        authored->ReadData(engine::Engine::Current().GetResources(), OffersManager::kDefaultResource));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_GE(authored->dataList.size(), 5u);
    // Equal sizes show that no authored row was dropped, and that loading replaced the fixture's
    // three offers instead of adding to them.
    EXPECT_EQ(authored->dataList.size(), (*document)["dataList"].size());
    for (const auto& offer : authored->dataList) {
        EXPECT_TRUE(offer.rewardItem->isLocked) << offer.id;
        // Because prices round up, a small discount on a cheap item can vanish: 1 less 30% still
        // costs 1. Authored offers must end up truly cheaper.
        EXPECT_LT(OffersManager::Price(offer).amount, offer.rewardItem->currencyData.amount) << offer.id;
    }
}
