/*
 * Checks how a lucky box is paid for, drawn, settled and read from JSON. The fixture puts hooks in
 * place of the random value and the result display, so a test chooses where in the weight range
 * the draw lands and reads back the texts a player would see. Without a roll starter OpenBox
 * settles the outcome before it returns; with one, the item is granted only when OnRollCompleted
 * is called. The free common box is due after SetUp, so a test about the common box's key price
 * first has to call UseUpFreeBox.
 */
#include "game/Scripts/Manager/LuckyBoxManager.h"

#include "engine/core/Resources.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/LuckyBoxStrip.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/persistence/SaveManager.h"
#include "tests/game/LuckyBox/EconomyFixture.h"
#include "tests/game/Util/LogCapture.h"

#include <fstream>
#include <nlohmann/json.hpp>

using game::LuckyBoxManager;
using game::LuckyBoxReward;
using RollType = game::LuckyBoxManager::RollType;
using namespace std::chrono_literals;

namespace {

LuckyBoxReward Item(std::shared_ptr<game::WeaponData> weapon, float weight) {
    LuckyBoxReward reward;
    reward.probability = weight;
    reward.arsenalReward = std::move(weapon);
    return reward;
}

// The weapon pointer stays null, so Draw passes over such an entry while its weight still counts
// in the pool's total.
LuckyBoxReward Coins(game::CurrencyData::CurrencyType type, int amount, float weight) {
    LuckyBoxReward reward;
    reward.probability = weight;
    reward.currencyReward = {type, amount};
    return reward;
}

// Gives each box a pool of one item, and each item a price in a different currency, so the granted
// item tells which pool was drawn and a refund tells which price was paid back.
class LuckyBoxTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ranger_ = Weapon("test_ranger", "Ranger AR", {CurrencyType::GOLD, 300});
        katana_ = Weapon("test_katana", "Katana", {CurrencyType::DIAMOND, 35});
        keyBlade_ = Weapon("test_key_blade", "Machete", {CurrencyType::KEYS, 4});
        box_ = Spawn<LuckyBoxManager>("LuckyBoxManager");
        // The three costs differ, so the key balance alone shows which box was charged.
        box_->commonKeyCost = 2;
        box_->rareKeyCost = 5;
        box_->epicKeyCost = 10;
        box_->commonChestTimer = {4, 0, 0};
        box_->_commonRewards = {Item(ranger_, 1.0f)};
        box_->_rareRewards = {Item(katana_, 1.0f)};
        box_->_epicRewards = {Item(keyBlade_, 1.0f)};
        // The hook receives the pool's total weight. Returning it unchanged picks the top of the
        // range, which still counts as a hit: with one entry of weight 1 the draw at 1 finds that
        // entry. A test sets drawAt_ to 0 or more to aim elsewhere.
        box_->randomValue = [this](float total) { return drawAt_ < 0.0f ? total : drawAt_; };
        box_->showResult = [this](const std::string& text) { shown_.push_back(text); };
        // The free box of the first run is due once the clock has moved.
        Advance(1ms);
    }

    // Moves the next free box one hour ahead, so a common box opened before then costs keys.
    // Advancing the clock by more than an hour makes it free again.
    void UseUpFreeBox() { game::TimeManager::LuckyBox::Time_SetWaitTime(game::TimeSpan(1, 0, 0)); }

    std::shared_ptr<game::WeaponData> ranger_, katana_, keyBlade_;
    // The component belongs to the game object that Spawn creates; the fixture only borrows the
    // pointer.
    LuckyBoxManager* box_ = nullptr;
    float drawAt_ = -1.0f; // below 0: the top of the range
    std::vector<std::string> shown_;
};

} // namespace

TEST(LuckyBoxDraw, OnlyItemEntriesAreDrawnAndCurrencyWeightFallsToTheNextItem) {
    auto a = std::make_shared<game::WeaponData>();
    auto b = std::make_shared<game::WeaponData>();
    const std::vector<LuckyBoxReward> pool = {
        Item(a, 1.0f), Coins(game::CurrencyData::CurrencyType::GOLD, 50, 2.0f), Item(b, 1.0f)};
    // Currency entries count in the total although they cannot be drawn: 1 + 2 + 1 = 4.
    EXPECT_FLOAT_EQ(LuckyBoxManager::CalculateTotalProbability(pool), 4.0f);
    struct Case {
        float r;
        const LuckyBoxReward* expected;
    };
    // Upper bounds are inclusive, so 1.0 still gives the first item. From 1.01 on, the running
    // weight passes through the coins (up to 3) and the draw goes to the next item, which
    // therefore covers everything up to 4. Beyond the total there is no entry.
    for (const Case c :
         {Case{0.0f, &pool[0]}, Case{0.5f, &pool[0]}, Case{1.0f, &pool[0]}, Case{1.01f, &pool[2]},
          Case{3.0f, &pool[2]}, Case{4.0f, &pool[2]}, Case{4.01f, nullptr}})
        EXPECT_EQ(LuckyBoxManager::Draw(pool, c.r), c.expected) << "r = " << c.r;

    // Trailing currency entries: their weight is beyond every item entry.
    const std::vector<LuckyBoxReward> trailing = {Item(a, 1.0f),
                                                  Coins(game::CurrencyData::CurrencyType::KEYS, 1, 3.0f)};
    EXPECT_EQ(LuckyBoxManager::Draw(trailing, 1.0f), &trailing[0]);
    // 2.5 lies in the coins' span from 1 to 4 and no item follows to take it over, so the draw
    // comes back empty. OpenBox has to cope with this result even for a pool that holds items.
    EXPECT_EQ(LuckyBoxManager::Draw(trailing, 2.5f), nullptr);
    EXPECT_EQ(LuckyBoxManager::Draw({}, 0.0f), nullptr);
}

TEST_F(LuckyBoxTest, BoxesCostTheirKeysAndDoNothingWithoutEnough) {
    UseUpFreeBox();
    // Three keys pay for one common box (2) but not for a rare one (5) or an epic one (10), and
    // the single key left afterwards does not pay for a second common box.
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 3);
    EXPECT_FALSE(box_->OpenBox(RollType::Rare)); // 3 keys, rare costs 5
    EXPECT_FALSE(box_->OpenBox(RollType::Epic));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 3);
    EXPECT_TRUE(shown_.empty());

    EXPECT_TRUE(box_->OpenBox(RollType::Common));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 1);
    EXPECT_EQ(box_->CurrentRollType(), RollType::Common);
    EXPECT_FALSE(box_->OpenBox(RollType::Common)); // 1 key left
    // The refused openings add no text, so only the one successful box has reported.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], "You got Ranger AR!");
    EXPECT_TRUE(ranger_->IsPurchased());

    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 15);
    EXPECT_TRUE(box_->OpenBox(RollType::Epic));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 5);
    EXPECT_TRUE(keyBlade_->IsPurchased());
}

TEST_F(LuckyBoxTest, FreeCommonBoxTakesNoKeysAndRestartsItsWait) {
    // The balance equals the price of a common box, so a free box charged by mistake would still
    // open and only the balance would show it.
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 2);
    EXPECT_EQ(box_->CommonButtonCaption(), "Open");
    EXPECT_TRUE(box_->OpenBox(RollType::Common));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 2);
    // The wait restarts at the full commonChestTimer of 4 hours. The exact comparison needs a
    // clock that stands still between the opening and this line.
    EXPECT_EQ(game::TimeManager::LuckyBox::GetCurrentTimeDifference(), game::TimeSpan(4, 0, 0));
    // What is stored is the moment the next box is due, not the length of the wait: now plus
    // 14,400,000 milliseconds.
    EXPECT_EQ(game::TimeManager::DTOLoad(game::TimeManager::LuckyBox::LuckyBoxKey).UnixMilliseconds(),
              engine::WallClock::Now() + 4 * 3600 * 1000);

    EXPECT_EQ(box_->CommonButtonCaption(), "Open for 2 keys");
    EXPECT_TRUE(box_->OpenBox(RollType::Common)); // paid this time
    EXPECT_EQ(Balance(CurrencyType::KEYS), 0);
    // One millisecond beyond the wait puts the clock past the due moment, as SetUp does for the
    // first box.
    Advance(4h + 1ms);
    EXPECT_EQ(box_->CommonButtonCaption(), "Open");
}

TEST_F(LuckyBoxTest, OwnedItemsRefundTheirGoldOrDiamondPriceAndKeyPricesNothing) {
    UseUpFreeBox();
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 100);
    // Marking the items as bought beforehand turns each of the three draws into a duplicate.
    for (const auto& item : {ranger_, katana_, keyBlade_})
        item->SetAsBuyed();
    // Balances are noted before the first box, so the checks below measure only what the refunds
    // add.
    const int gold = Balance(CurrencyType::GOLD), diamonds = Balance(CurrencyType::DIAMOND);

    ASSERT_TRUE(box_->OpenBox(RollType::Common));
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + 300);
    ASSERT_TRUE(box_->OpenBox(RollType::Rare));
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), diamonds + 35);
    ASSERT_TRUE(box_->OpenBox(RollType::Epic));
    EXPECT_EQ(Balance(CurrencyType::GOLD), gold + 300);
    EXPECT_EQ(Balance(CurrencyType::DIAMOND), diamonds + 35);
    // The blade's price of 4 keys is not paid back: 100 - 17 leaves 83, where a refund would give
    // 87.
    EXPECT_EQ(Balance(CurrencyType::KEYS), 100 - 2 - 5 - 10);
    EXPECT_EQ(shown_, (std::vector<std::string>{"Duplicate Ranger AR, you got your refund!",
                                                "Duplicate Katana, you got your refund!",
                                                "Duplicate Machete, you got your refund!"}));
    // A duplicate draw does not add a second record for an item that is already in the list.
    EXPECT_EQ(game::PurchaseManager::GetPurchaseList().size(), 3u);
}

TEST_F(LuckyBoxTest, AGrantedItemIsInThePurchasesFile) {
    UseUpFreeBox();
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 5);
    ASSERT_TRUE(box_->OpenBox(RollType::Rare));
    // Emptying the list in memory means the katana can only come back from the file, which proves
    // that opening the box saved the purchase without a separate call.
    game::PurchaseManager::Clear();
    ASSERT_TRUE(game::SaveManager::LoadGamePurchases());
    EXPECT_TRUE(katana_->IsPurchased());
}

TEST_F(LuckyBoxTest, ADrawWithoutAnItemGivesThePaidKeysBack) {
    UseUpFreeBox();
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 20);
    utiltest::LogCapture log;

    // With nothing to draw from, the opening fails, and the 5 keys it costs must be back in the
    // balance.
    box_->_rareRewards.clear();
    EXPECT_FALSE(box_->OpenBox(RollType::Rare));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 20);

    // The draw lands on the weight of trailing currency entries.
    box_->_epicRewards = {Item(katana_, 1.0f), Coins(CurrencyType::GOLD, 100, 3.0f)};
    // The total weight is 4 and the katana covers only the part up to 1, so 2.0 falls on the coins
    // behind it. Neither the item nor the 100 gold may be handed out.
    drawAt_ = 2.0f;
    EXPECT_FALSE(box_->OpenBox(RollType::Epic));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 20);
    EXPECT_FALSE(katana_->IsPurchased());
    EXPECT_EQ(Balance(CurrencyType::GOLD), 0);
    // One message for each of the two paid boxes that failed; the free box further down is opened
    // after this count.
    EXPECT_EQ(log.CountContaining("keys given back"), 2u);
    EXPECT_TRUE(shown_.empty());
    // A failed draw must not leave the box marked as rolling, because OpenBox refuses to start
    // while a roll is going on.
    EXPECT_FALSE(box_->IsRolling());

    // A free box that finds nothing stays due.
    Advance(1h + 1ms);
    // The clock has just passed the hour set by UseUpFreeBox, so this opening is free and must
    // neither take keys nor add any.
    box_->_commonRewards.clear();
    EXPECT_FALSE(box_->OpenBox(RollType::Common));
    EXPECT_TRUE(game::TimeManager::LuckyBox::IsNewRewardAvailable());
    EXPECT_EQ(Balance(CurrencyType::KEYS), 20);
}

TEST_F(LuckyBoxTest, TheOutcomeWaitsForTheStripAndNoSecondRollStartsMeanwhile) {
    UseUpFreeBox();
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 10);
    game::LuckyBoxStrip strip;
    // The arguments are the start edge, the end edge and the x at which the end entry has to stop.
    strip.SetGeometry(-900.0f, 900.0f, 0.0f);
    box_->InitLuckyBox(strip);
    // Setting a roll starter makes OpenBox hand over the drawn reward and return, leaving the item
    // ungranted. The distances and speeds are neighbouring numbers, so arguments in the wrong
    // order would still compile.
    box_->rollStarter = [&](const LuckyBoxReward& reward, const LuckyBoxManager::RollData& roll) {
        strip.StartRoll(reward, roll.velocity, roll.totalDistance, roll.minVelocity,
                        roll.beginSlowingDistance, roll.endSlowingDistance);
    };
    box_->rollData = {1000.0f, 100.0f, 300.0f, 600.0f, 4000.0f};

    ASSERT_TRUE(box_->OpenBox(RollType::Rare));
    EXPECT_TRUE(box_->IsRolling());
    // Five keys are left and a common box costs 2, so it is the running roll that refuses this
    // opening, not the price.
    EXPECT_FALSE(box_->OpenBox(RollType::Common));
    EXPECT_EQ(Balance(CurrencyType::KEYS), 5);
    EXPECT_FALSE(katana_->IsPurchased());

    int frames = 0;
    // Update returns true in the frame in which the strip stops. The frame limit keeps a strip
    // that never arrives from hanging the test.
    while (!strip.Update(1.0f / 60.0f) && ++frames < 10000) {
    }
    ASSERT_TRUE(strip.EndEntry() != nullptr);
    EXPECT_EQ(strip.EndEntry()->reward->arsenalReward, katana_);
    // Nothing links this strip back to the box, so the test reports the stop itself. Only this
    // call grants the item, shows the text and ends the roll.
    box_->OnRollCompleted();
    EXPECT_TRUE(katana_->IsPurchased());
    EXPECT_EQ(shown_, (std::vector<std::string>{"You got Katana!"}));
    EXPECT_FALSE(box_->IsRolling());
}

TEST_F(LuckyBoxTest, CurrencyRewardsAreNamedByAmountAndLowerCaseCurrency) {
    const LuckyBoxReward gold = Coins(CurrencyType::GOLD, 100, 1.0f);
    EXPECT_EQ(gold.GetValue(), "100 gold");
    // The currency name is only put in lower case; no plural is formed for an amount of 5.
    EXPECT_EQ(Coins(CurrencyType::DIAMOND, 5, 1.0f).GetValue(), "5 diamond");
    EXPECT_EQ(gold.GetLocalizedValue(), "100 gold");
    gold.ApplyReward();
    EXPECT_EQ(Balance(CurrencyType::GOLD), 100);
    game::CurrencyManager::SetCurrency(CurrencyType::KEYS, 7);
    EXPECT_EQ(LuckyBoxManager::KeysText(), "Keys: 7");
    // The text is looked up at each call, so a change of language shows at once. SetUp selects
    // English again for the next test.
    game::LocalizationManager::SetLanguage("German");
    EXPECT_EQ(LuckyBoxManager::KeysText(), "Schlüssel: 7");
}

TEST_F(LuckyBoxTest, TheAuthoredBoxLoadsEveryPoolEntry) {
    // The raw JSON is read beside the parsed pools, so a row that ReadData drops shows up as a
    // difference in size.
    const auto document =
        engine::Engine::Current().GetResources().LoadJson(LuckyBoxManager::kDefaultResource);
    ASSERT_TRUE(document);
    utiltest::LogCapture log;
    LuckyBoxManager* authored = box_;
    ASSERT_TRUE(
        authored->ReadData(engine::Engine::Current().GetResources(), LuckyBoxManager::kDefaultResource));
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (const auto& [field, type] :
         {std::pair{"_commonRewards", RollType::Common}, std::pair{"_rareRewards", RollType::Rare},
          std::pair{"_epicRewards", RollType::Epic}}) {
        const auto& pool = authored->GetRewards(type);
        EXPECT_EQ(pool.size(), (*document)[field].size()) << field;
        // Index 0 records that the pool has a currency entry, index 1 that it has an item.
        bool mixed[2] = {false, false};
        for (const auto& reward : pool)
            mixed[reward.HasItem() ? 1 : 0] = true;
        EXPECT_TRUE(mixed[0] && mixed[1]) << field << " mixes items and currency";
        ASSERT_FALSE(pool.empty());
        // An item at the end takes over the weight of the currency entries before it, so no draw
        // within the total can come back empty.
        EXPECT_TRUE(pool.back().HasItem()) << field;
    }
    // The speed-up and slow-down zones must fit into the roll with some distance left for
    // cruising.
    EXPECT_GT(authored->TotalDistance(), authored->BeginSlowingDistance() + authored->EndSlowingDistance());
    EXPECT_GT(authored->MinVelocity(), 0.0f);
    EXPECT_LT(authored->commonKeyCost, authored->rareKeyCost);
    EXPECT_LT(authored->rareKeyCost, authored->epicKeyCost);
}

TEST_F(LuckyBoxTest, BadRowsAreLeftOutAndABadRecordChangesNothing) {
    const auto root = folder_ / "Resources";
    std::filesystem::create_directories(root / "Data/Weapon");
    std::ofstream(root / "Data/Weapon/ranger.json") << R"({"id": "ar_ranger"})";
    std::ofstream(root / "Data/Weapon/ghost.json") << R"({"id": "no_such_item"})";
    // Of the seven common rows only the first and the last are usable. The others each have one
    // fault: zero weight, an unknown item id, a missing weapon file, an unknown currency and an
    // amount of zero. The rare pool is an empty list and the epic one is not a list at all.
    nlohmann::json record = {
        {"commonKeyCost", 1},
        {"rareKeyCost", 2},
        {"epicKeyCost", 3},
        {"commonChestTimer",
         {{"rewardDelayInHours", 1}, {"rewardDelayInMinutes", 2}, {"rewardDelayInSeconds", 3}}},
        {"rollData",
         {{"velocity", 1000},
          {"minVelocity", 50},
          {"beginSlowingDistance", 100},
          {"endSlowingDistance", 200},
          {"totalDistance", 3000}}},
        {"_commonRewards",
         {{{"probability", 2},
           {"arsenalReward", "Data/Weapon/ranger"},
           {"currencyReward", {{"type", "GOLD"}, {"amount", 0}}}},
          {{"probability", 0},
           {"arsenalReward", "Data/Weapon/ranger"},
           {"currencyReward", {{"type", "GOLD"}, {"amount", 0}}}},
          {{"probability", 1},
           {"arsenalReward", "Data/Weapon/ghost"},
           {"currencyReward", {{"type", "GOLD"}, {"amount", 0}}}},
          {{"probability", 1},
           {"arsenalReward", "Data/Weapon/missing"},
           {"currencyReward", {{"type", "GOLD"}, {"amount", 0}}}},
          {{"probability", 1},
           {"arsenalReward", nullptr},
           {"currencyReward", {{"type", "RUBY"}, {"amount", 5}}}},
          {{"probability", 1},
           {"arsenalReward", nullptr},
           {"currencyReward", {{"type", "KEYS"}, {"amount", 0}}}},
          {{"probability", 3},
           {"arsenalReward", nullptr},
           {"currencyReward", {{"type", "KEYS"}, {"amount", 2}}}}}},
        {"_rareRewards", nlohmann::json::array()},
        {"_epicRewards", "none"},
    };
    std::ofstream(root / "Box.json") << record.dump();
    engine::Resources resources;
    resources.SetRoots({root});

    utiltest::LogCapture log;
    ASSERT_TRUE(box_->ReadData(resources, "Box"));
    ASSERT_EQ(box_->_commonRewards.size(), 2u);
    EXPECT_EQ(box_->_commonRewards[0].arsenalReward->id, "ar_ranger");
    // The seventh row of the record ends up at index 1, because dropped rows leave no gap.
    EXPECT_EQ(box_->_commonRewards[1].currencyReward, (game::Currency{CurrencyType::KEYS, 2}));
    EXPECT_TRUE(box_->_rareRewards.empty());
    EXPECT_TRUE(box_->_epicRewards.empty());
    // Three different numbers show that hours, minutes and seconds are not mixed up.
    EXPECT_EQ(box_->FreeBoxDelay(), game::TimeSpan(1, 2, 3));
    EXPECT_TRUE(log.Contains("no_such_item"));
    EXPECT_TRUE(log.Contains("Data/Weapon/missing"));

    // A strip that could never move refuses the whole record.
    record["rollData"]["minVelocity"] = 0;
    // This value is valid and serves as a probe: if the record were applied before the bad speed
    // is noticed, the cost would read 9 instead of 1 below.
    record["commonKeyCost"] = 9;
    std::ofstream(root / "Box.json") << record.dump();
    resources.SetRoots({root});
    EXPECT_FALSE(box_->ReadData(resources, "Box"));
    EXPECT_EQ(box_->commonKeyCost, 1);
    EXPECT_EQ(box_->MinVelocity(), 50.0f);
}
