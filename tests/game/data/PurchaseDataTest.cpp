/*
 * Runs a currency pack's texts and its purchase against a store held in memory. The fixture fills
 * the fake store with one product whose id the pack shares, but does not install it: a test has to
 * call UseStoreService first, and until then the pack finds no store. A purchase only parks its
 * callback in the fake, so the test itself plays the store's answer by calling `pending`.
 */
#include "game/data/PurchaseData.h"

#include "../Util/LogCapture.h"
#include "CatalogueFixture.h"

#include <map>

namespace {

// Holds one callback at a time: a second purchase replaces the first one's. The id and the
// callback are recorded even for an unknown product, where only the false result tells the
// difference.
class FakeStore : public game::IStoreService {
public:
    bool BuyProduct(std::string_view productId, game::PurchaseCallback callback) override {
        started.emplace_back(productId);
        pending = std::move(callback);
        return products.count(std::string(productId)) != 0;
    }
    std::optional<game::StoreProduct> GetProduct(std::string_view productId) const override {
        const auto it = products.find(std::string(productId));
        if (it == products.end())
            return std::nullopt;
        return it->second;
    }
    std::map<std::string, game::StoreProduct> products;
    std::vector<std::string> started;
    game::PurchaseCallback pending;
};

} // namespace

class PurchaseDataTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        store_ = std::make_shared<FakeStore>();
        store_->products["gold_pack_small"] = {"gold_pack_small", "1000 Gold (Quarrion) (Quarrion)",
                                               "A pouch of gold", "$0.99"};
        pack_.id = "gold_pack_small";
        pack_.currencyData = {{game::CurrencyData::CurrencyType::GOLD, 1000}};
    }
    std::shared_ptr<FakeStore> store_;
    game::PurchaseData pack_;
};

TEST_F(PurchaseDataTest, TextsComeFromTheStoreWithoutTheAppNameAndNaNWhenUnknown) {
    EXPECT_EQ(pack_.GetTitleText(), "NaN"); // no store yet
    game::PurchaseManager::UseStoreService(store_);
    // Both copies of "(Quarrion)" are cut out but the space before each stays, which leaves two
    // spaces at the end.
    EXPECT_EQ(pack_.GetTitleText(), "1000 Gold  ");
    EXPECT_EQ(pack_.GetDescriptionText(), "A pouch of gold");
    EXPECT_EQ(pack_.GetPriceText(), "$0.99");
    // The store is still installed here; an id it does not know gives the same "NaN" as having no
    // store.
    pack_.id = "unknown_pack";
    EXPECT_EQ(pack_.GetTitleText(), "NaN");
    EXPECT_EQ(pack_.GetDescriptionText(), "NaN");
    EXPECT_EQ(pack_.GetPriceText(), "NaN");
}

TEST_F(PurchaseDataTest, BuyHandsTheCallbackToTheStorePurchase) {
    game::PurchaseManager::UseStoreService(store_);
    std::vector<std::pair<bool, std::string>> answers;
    pack_.Buy([&](bool success, const std::string& id) { answers.emplace_back(success, id); });
    EXPECT_EQ(store_->started, (std::vector<std::string>{"gold_pack_small"}));
    // The next line calls the parked callback, so the test stops here if Buy did not pass one on.
    ASSERT_TRUE(store_->pending);
    store_->pending(true, "gold_pack_small");
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "gold_pack_small"}}));
}

TEST_F(PurchaseDataTest, WithoutAStoreTheBuyIsLoggedAndNothingStarts) {
    utiltest::LogCapture log;
    bool called = false;
    pack_.Buy([&](bool, const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("no store service, 'gold_pack_small' not purchased"));
    // Asked directly, the manager also reports the failure through its return value.
    EXPECT_FALSE(game::PurchaseManager::BuyProduct("gold_pack_small", {}));
}
