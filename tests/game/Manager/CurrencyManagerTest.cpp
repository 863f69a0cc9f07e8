/*
 * Checks the player's balances: where they are stored, how spending and buying change them, and
 * where their icons come from. Each currency has its own key in the store, and gold also keeps a
 * record of its highest balance.
 */
#include "game/Scripts/Manager/CurrencyManager.h"

#include "../Util/LogCapture.h"
#include "game/persistence/CacheUtil.h"
#include "tests/game/data/CatalogueFixture.h"

using game::CurrencyManager;
using Type = game::CurrencyData::CurrencyType;

using CurrencyManagerTest = CatalogueFixture;

TEST_F(CurrencyManagerTest, BalancesLiveUnderTheirCurrencyKeysAndStartAtTheCatalogueAmounts) {
    WriteCatalogue({}); // 500 gold, 10 diamonds, 2 keys
    // Without the initial setup a balance reads as 0; the catalogue amounts are not a fallback.
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::GOLD), 0);
    CurrencyManager::InitDefaultCurrency();
    EXPECT_EQ(Store().GetInt("PLAYER_CURRENCY_KEY_GOLD"), 500);
    EXPECT_EQ(Store().GetInt("PLAYER_CURRENCY_KEY_DIAMOND"), 10);
    EXPECT_EQ(Store().GetInt("PLAYER_CURRENCY_KEY_KEYS"), 2);
    EXPECT_EQ(Store().GetInt("Player Max Money Key"), 500);
    // A value that has no name in the enum falls back to its number in the key.
    EXPECT_EQ(CurrencyManager::CurrencyKey(static_cast<Type>(7)), "PLAYER_CURRENCY_KEY_7");
}

TEST_F(CurrencyManagerTest, SpendingLeavesTheHighestGoldAndBalancesMayGoNegative) {
    WriteCatalogue({});
    CurrencyManager::SetCurrency(Type::GOLD, 500);
    // 500 less 400 leaves 100, while the highest balance stays at 500.
    CurrencyManager::RemoveCurrency(Type::GOLD, 400);
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::GOLD), 100);
    EXPECT_EQ(game::CacheUtil::Get("Player Max Money Key", 0), 500);
    EXPECT_FALSE(Store().HasKey("Player Total Games Key"));
    CurrencyManager::AddCurrency(Type::GOLD, 600);
    // 100 plus 600 is 700, which passes the old record of 500 and replaces it.
    EXPECT_EQ(game::CacheUtil::Get("Player Max Money Key", 0), 700);
    CurrencyManager::AddCurrency(Type::DIAMOND, 9000); // only gold counts
    EXPECT_EQ(game::CacheUtil::Get("Player Max Money Key", 0), 700);

    CurrencyManager::SetCurrency(Type::KEYS, 3);
    // Removing does not check the balance: 3 less 5 gives -2. Whoever must not overspend asks
    // CanBuy() first.
    CurrencyManager::RemoveCurrency(Type::KEYS, 5);
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::KEYS), -2);
}

TEST_F(CurrencyManagerTest, CanBuyAtTheExactBalanceAndBuyPays) {
    WriteCatalogue({});
    CurrencyManager::SetCurrency(Type::DIAMOND, 25);
    EXPECT_TRUE(CurrencyManager::CanBuy({Type::DIAMOND, 25}));
    EXPECT_FALSE(CurrencyManager::CanBuy({Type::DIAMOND, 26}));
    // No gold was set in this test, so even a price of 1 is too much.
    EXPECT_FALSE(CurrencyManager::CanBuy({Type::GOLD, 1}));
    CurrencyManager::Buy({Type::DIAMOND, 25});
    EXPECT_EQ(CurrencyManager::GetCurrency(Type::DIAMOND), 0);
    // No overflow at the ends of the range.
    CurrencyManager::SetCurrency(Type::KEYS, -2147483647 - 1);
    // Subtracting 1 from the smallest int would overflow, so the answer has to come from a direct
    // comparison. The value is written as -2147483647 - 1 because 2147483648 does not fit an int.
    EXPECT_FALSE(CurrencyManager::CanBuy({Type::KEYS, 1}));
    EXPECT_TRUE(CurrencyManager::CanBuy({Type::KEYS, -2147483647 - 1}));
}

TEST_F(CurrencyManagerTest, IconsComeFromTheCatalogueAndAMissingRecordGivesNoneWithAWarning) {
    WriteCatalogue({});
    EXPECT_EQ(CurrencyManager::GetCurrencyIcon(Type::DIAMOND).name, "Sprites/Icons/DIAMOND");
    auto catalogue = *resources_.LoadJson("GameDataBase");
    // Leaves gold as the only currency, so the keys record asked for below is missing.
    catalogue["currencyList"] = {"Data/Currency/GOLD"};
    Write("GameDataBase", catalogue);
    resources_.ClearCache();
    // Both the resource cache and the loaded catalogue have to go, or the old list would still
    // answer.
    ResetLoaded();
    utiltest::LogCapture log;
    EXPECT_TRUE(CurrencyManager::GetCurrencyIcon(Type::KEYS).name.empty());
    EXPECT_TRUE(log.Contains("GetCurrencyIcon() the catalogue has no KEYS record"));
}
