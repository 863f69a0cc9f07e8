/*
 * Follows an item from locked through bought to equipped, and checks the price, the balance, the
 * saved purchase and the order in which listeners hear of it. Balances and purchases are static
 * state behind CurrencyManager and PurchaseManager, so a test sets the balance it needs before it
 * buys. The last test drives the status event alone, without catalogue or money.
 */
#include "CatalogueFixture.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/persistence/SaveManager.h"

using game::CurrencyManager;
using Type = game::CurrencyData::CurrencyType;

class GameItemDataTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        WriteCatalogue({});
        weapon_ = game::GameDataBase::Instance().pistolsWeaponDataList.at(1); // locked, 100 gold
    }
    // Shares the catalogue's own record and not a copy, so a price set through it changes the
    // loaded catalogue too.
    std::shared_ptr<game::WeaponData> weapon_;
};

TEST_F(GameItemDataTest, BuyPaysMarksOwnedWritesTheFileThenCallsBackAndRaises) {
    CurrencyManager::SetCurrency(Type::GOLD, 250);
    std::vector<std::string> order;
    weapon_->OnChangeStatus.Subscribe([&] { order.push_back("status"); });
    int calls = 0;
    weapon_->Buy([&](bool success, const std::string& id) {
        ++calls;
        EXPECT_TRUE(success);
        EXPECT_EQ(id, "Pistols_1");
        EXPECT_TRUE(weapon_->IsPurchased()); // owned before the callback runs
        order.push_back("callback");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "status"}));
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::GOLD), 150);

    // The purchases file already holds the item: a fresh list loaded from it owns it.
    game::PurchaseManager::Clear();
    // Clear() has emptied the list in memory, so ownership after this load can only come from the
    // file.
    ASSERT_TRUE(game::SaveManager::LoadGamePurchases());
    EXPECT_TRUE(weapon_->IsPurchased());
}

TEST_F(GameItemDataTest, BuyWithAMultiplierChargesThePriceRoundedUp) {
    weapon_->currencyData = {Type::GOLD, 15};
    CurrencyManager::SetCurrency(Type::GOLD, 100);
    int raised = 0;
    weapon_->OnChangeStatus.Subscribe([&] { ++raised; });
    weapon_->Buy(0.5f);
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::GOLD), 92); // 7.5 -> 8
    EXPECT_TRUE(weapon_->IsPurchased());
    EXPECT_EQ(raised, 1);

    struct Case {
        int amount;
        float multiplier;
        int expected;
    };
    // The product is rounded towards positive infinity: 99 x 0.1 = 9.9 gives 10, and -7.5 gives
    // -7, not -8.
    for (const Case c : {Case{15, 0.5f, 8}, Case{100, 0.7f, 70}, Case{99, 0.1f, 10}, Case{10, 1.0f, 10},
                         Case{3, 0.0f, 0}, Case{-15, 0.5f, -7}}) {
        weapon_->currencyData = {Type::DIAMOND, c.amount};
        const game::Currency price = weapon_->GetCurrency(c.multiplier);
        EXPECT_EQ(price.amount, c.expected) << c.amount << " x " << c.multiplier;
        EXPECT_EQ(price.type, Type::DIAMOND);
    }
}

TEST_F(GameItemDataTest, LockedItemsAreUsableOnlyOnceBoughtAndFreeOnesAtOnce) {
    EXPECT_FALSE(weapon_->IsUnlock());
    EXPECT_EQ(weapon_->GetEntryState(), game::EntryState::Default);
    weapon_->SetAsBuyed();
    EXPECT_TRUE(weapon_->IsUnlock());
    EXPECT_EQ(weapon_->GetEntryState(), game::EntryState::Purchased);
    weapon_->Equip();
    EXPECT_EQ(weapon_->GetEntryState(), game::EntryState::Equipped);

    // An unlocked item need not be bought: isLocked false is enough for IsUnlock(), while
    // IsPurchased() stays false.
    auto freeSkin = game::GameDataBase::Instance().skinDataList.at(0)->skinsDataList.at(1);
    EXPECT_FALSE(freeSkin->isLocked);
    EXPECT_TRUE(freeSkin->IsUnlock());
    EXPECT_FALSE(freeSkin->IsPurchased());
}

TEST_F(GameItemDataTest, CanBuyWhenTheBalanceCoversThePriceExactly) {
    CurrencyManager::SetCurrency(Type::GOLD, 100);
    EXPECT_TRUE(weapon_->CanBuy());
    // An empty callback selects the callback overload, not the one that takes a multiplier, and
    // Buy() has to accept that there is nothing to call.
    weapon_->Buy(game::BaseItemData::BuyCallback{});
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::GOLD), 0);
    EXPECT_FALSE(weapon_->CanBuy());
}

TEST(ItemStatusEventTest, HandlersMayLeaveWhileTheEventIsRaised) {
    game::ItemStatusEvent event;
    event.Raise(); // no handler: nothing happens
    std::vector<int> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only during
    // Raise(), after the second Subscribe() has filled it in.
    game::ItemStatusEvent::HandlerId second = 0;
    const auto first = event.Subscribe([&] {
        calls.push_back(1);
        event.Unsubscribe(second); // removed before its turn: not called
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Subscribe([&] { calls.push_back(3); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    event.Unsubscribe(first);
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}
