/*
 * Sells one discounted catalogue item at a time and rotates through a list loaded from a JSON
 * record. The current offer is a position kept in CacheUtil, so it is shared by whichever instance
 * is running, while the list and the view state belong to the instance. Initialize loads the list
 * and leaves the component disabled; Create fills the view content and enables it, after which
 * Update runs the rotation and refreshes the buy button. Buy sets a flag that the next Update
 * picks up to move on. A position with no record behind it ends in DisableView from either Create
 * or Update.
 */
#include "game/Scripts/Manager/OffersManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/CatalogueItemLookup.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Util/Log.h"
#include "game/data/GameDataBase.h"
#include "game/data/GooglePlayGamesID.h"
#include "game/persistence/CacheUtil.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

QUARRION_REGISTER_COMPONENT(OffersManager)

namespace {

constexpr std::string_view kChannel = "offers";

std::string ClockText(TimeSpan span) {
    return fmt::format("{:02}:{:02}:{:02}", span.Hours(), span.Minutes(), span.Seconds());
}

// Builds the offer in a local and moves it to the output at the very end, so a rejected row leaves
// the caller's object untouched. Each rejection returns false, and ReadData then leaves the row
// out and carries on with the next one.
bool ReadOffer(engine::Resources& resources, const GameDataBase& catalogue, const nlohmann::json& row,
               const std::string& where, OffersManager::Data& out) {
    OffersManager::Data read;
    if (!RewardRecordReader::ReadString(row, "id", where, read.id) ||
        !RewardRecordReader::ReadString(row, "title", where, read.title))
        return false;
    if (!row.contains("rewardItem") || !row["rewardItem"].is_string()) {
        engine::log::Warning(kChannel, "{}: \"rewardItem\" must name an item record", where);
        return false;
    }
    read.rewardItem = CatalogueItemLookup::FindByResource(resources, catalogue,
                                                          row["rewardItem"].get<std::string>(), where);
    // Price, Create, Buy and Update dereference rewardItem without a check, so a record without an
    // item must not get into the list.
    if (read.rewardItem == nullptr)
        return false;
    if (!row.contains("discount") || !row["discount"].is_number()) {
        engine::log::Warning(kChannel, "{}: \"discount\" is missing or not a number", where);
        return false;
    }
    const double discount = row["discount"].get<double>();
    // The upper bound is exclusive because the price factor is 1 - discount: 0.25 gives 0.75,
    // while 1 would give a factor of 0. The finite test is needed for NaN, which would pass both
    // comparisons.
    if (!std::isfinite(discount) || discount < 0.0 || discount >= 1.0) {
        engine::log::Warning(kChannel, "{}: \"discount\" must be a fraction in [0, 1)", where);
        return false;
    }
    read.discount = static_cast<float>(discount);
    const std::string timeWhere = where + ".offerTime";
    // The presence test has to come first, since indexing a const JSON object with a missing key
    // is undefined. The x, y and z members stand for hours, minutes and seconds, with 8760 given
    // as the limit for hours.
    if (!row.contains("offerTime") ||
        !RewardRecordReader::ReadInt(row["offerTime"], "x", timeWhere, read.offerTime.hours, 0, 24 * 365) ||
        !RewardRecordReader::ReadInt(row["offerTime"], "y", timeWhere, read.offerTime.minutes, 0, 59) ||
        !RewardRecordReader::ReadInt(row["offerTime"], "z", timeWhere, read.offerTime.seconds, 0, 59)) {
        engine::log::Warning(kChannel, "{}: the offer has no valid \"offerTime\"", where);
        return false;
    }
    // Zero is allowed for each part on its own, so 0, 0, 0 gets this far and is turned away here;
    // an offer without duration would expire as soon as it started.
    if (read.offerTime.Span() <= TimeSpan::Zero()) {
        engine::log::Warning(kChannel, "{}: an offer must last longer than no time", where);
        return false;
    }
    out = std::move(read);
    return true;
}

} // namespace

void OffersManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
}

bool OffersManager::ReadData(engine::Resources& resources, std::string_view name) {
    return ReadData(resources, name, GameDataBase::Instance());
}

bool OffersManager::ReadData(engine::Resources& resources, std::string_view name,
                             const GameDataBase& catalogue) {
    // The document is opened here for the two scalar settings, and the rows are fetched separately
    // by LoadList below.
    const auto document = resources.LoadJson(name);
    if (!document || !document->is_object()) {
        engine::log::Warning(kChannel, "{}: the record is missing or not a JSON object", name);
        return false;
    }
    int32_t sessions = 0;
    if (!RewardRecordReader::ReadInt(*document, "gameSessionsToShow", name, sessions, 1))
        return false;
    if (!document->contains("isOfferEnabled") || !(*document)["isOfferEnabled"].is_boolean()) {
        engine::log::Warning(kChannel, "{}: \"isOfferEnabled\" is missing or not true or false", name);
        return false;
    }
    const auto list = RewardRecordReader::LoadList(resources, name, "dataList");
    if (!list)
        return false;
    // Rows are collected in a local list, and one that fails is skipped without failing the whole
    // read. The result may therefore be empty and still count as success; HasCurrent deals with
    // that case later.
    std::vector<Data> offers;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Data offer;
        if (ReadOffer(resources, catalogue, (*list)[i], fmt::format("{}.dataList[{}]", name, i), offer))
            offers.push_back(std::move(offer));
    }
    // The members are assigned after the last check that can fail, so the old settings and list
    // stay together when the read returns false. Replacing dataList invalidates pointers obtained
    // earlier from CurrentData.
    gameSessionsToShow = sessions;
    isOfferEnabled = (*document)["isOfferEnabled"].get<bool>();
    dataList = std::move(offers);
    return true;
}

void OffersManager::Initialize() {
    if (!dataResource.empty())
        ReadData(RewardRecordReader::DefaultResources(), dataResource);
    // The component stays idle until Create enables it, so the rotation does not advance before
    // the view has asked for content.
    SetEnabled(false);
}

const OffersManager::Data* OffersManager::CurrentData() const {
    const int32_t index = CurrentIndex();
    // The stored position can outlive the list it was written for: position 4 with a list since
    // cut to 3 records yields null here instead of reading past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size())
        return nullptr;
    return &dataList[static_cast<std::size_t>(index)];
}

int32_t OffersManager::CurrentIndex() {
    return CacheUtil::Get(OfferItemIndexKey, 0);
}

int32_t OffersManager::CurrentSessionsCount() {
    return CacheUtil::Get(OfferGameSessionsCount, 0);
}

Currency OffersManager::Price(const Data& data) {
    // The item receives the factor to pay, not the discount: a discount of 0.25 asks for 0.75 of
    // its price. Requires a non-null rewardItem.
    return data.rewardItem->GetCurrency(1.0f - data.discount);
}

void OffersManager::Create() {
    if (_isCreated)
        return;
    // The flag is static, so a second lobby in the same program run does not count again. Counting
    // comes before the check for a current offer and therefore happens with an empty list too.
    if (!IsCounted) {
        IsCounted = true;
        CacheUtil::Add(OfferGameSessionsCount, 1);
        // With gameSessionsToShow at 2, the first run brings the counter to 1 and nothing is
        // marked; the second brings it to 2, marks the offer and starts again from 0. The counter
        // restarts even when isOfferEnabled is false, which holds back just the mark and not the
        // content or the rotation.
        if (CurrentSessionsCount() >= gameSessionsToShow) {
            _isShowOffer = isOfferEnabled;
            CacheUtil::Set(OfferGameSessionsCount, 0);
        }
    }
    if (!HasCurrent("Create"))
        return;
    _isCreated = true;
    SetEnabled(true);

    const Data& data = *CurrentData();
    const Currency price = Price(data);
    _content.texture = data.rewardItem->texture;
    _content.icon = data.rewardItem->icon;
    _content.title =
        LocalizationManager::Localize("Get") + " " + LocalizationManager::Localize(data.rewardItem->title);
    _content.discount = LocalizationManager::Localize("Discount {0:0}%", {data.discount * 100.0f});
    _content.buy = LocalizationManager::Localize("Buy for {0:0}", {price.amount});
    _content.currencyIndex = static_cast<int32_t>(price.type);
    _content.currency = price;
    _content.time = UntilNextDayText();
    // The show mark is still set during this call and is cleared at the end of Create, so a
    // handler that wants to know whether to show the offer has to read IsShowOffer() while it
    // runs.
    if (change)
        change(_content);
    SetBuyInteractable(CurrencyManager::CanBuy(price) && !data.rewardItem->IsPurchased());
    _isShowOffer = false;
}

void OffersManager::Buy() {
    const Data* data = CurrentData();
    if (data == nullptr)
        return;
    // An item the player already owns is not charged again, but the code below still flags the
    // offer as done, so the rotation moves on.
    if (!data->rewardItem->IsPurchased()) {
        const Currency price = Price(*data);
        if (!CurrencyManager::CanBuy(price)) {
            engine::log::Warning(kChannel, "OffersManager: Buy() {} costs {} and the balance is {}",
                                 data->rewardItem->id, price.amount,
                                 CurrencyManager::GetCurrency(price.type));
            // Returning here leaves _isOfferBuyed unset, so a purchase the player cannot afford
            // keeps the current offer in place.
            SetBuyInteractable(false);
            return;
        }
        // Uses the same factor as Price, so the amount checked above and the one charged here come
        // from the same discount.
        data->rewardItem->Buy(1.0f - data->discount);
        GooglePlayGameManager::SendEvent(GooglePlayGamesID::Instance().event_purchase_offer);
        Log::Df(isDebug, "{} bought for {}", data->rewardItem->id, price.amount);
    }
    SetBuyInteractable(false);
    _isOfferBuyed = true;
}

void OffersManager::Update() {
    if (!HasCurrent("Update"))
        return;
    if (TimeManager::OfferReward::IsNextOfferTimeReached() || _isOfferBuyed) {
        _isOfferBuyed = false;
        // HasCurrent has already shown that the list is not empty, so the modulo cannot divide by
        // zero. With 3 offers, position 1 leads to 2, and position 2 leads to 3 % 3 = 0.
        const auto next = static_cast<std::size_t>(CurrentIndex() + 1) % dataList.size();
        // The position must be stored before Create runs, because Create looks up its record
        // through CurrentData.
        CacheUtil::Set(OfferItemIndexKey, static_cast<int32_t>(next));
        TimeManager::OfferReward::Time_SetNextOfferTime(dataList[next].offerTime.Span());
        Log::Df(isDebug, "offer {} of {} until {}", next, dataList.size(), TimeManager::OfferTimeNext());
        // Create returns at once while this flag is set, so it has to be cleared for the new
        // offer's content to be built.
        _isCreated = false;
        Create();
        if (!_isCreated)
            return;
    }
    const Data& data = *CurrentData();
    // Repeated while the component is enabled because the balance or the ownership of the item can
    // change without this class being told.
    SetBuyInteractable(CurrencyManager::CanBuy(Price(data)) && !data.rewardItem->IsPurchased());
}

bool OffersManager::HasCurrent(std::string_view operation) {
    if (CurrentData() != nullptr)
        return true;
    DisableView(fmt::format("OffersManager: {}() no offer at position {} of {} offers", operation,
                            CurrentIndex(), dataList.size()));
    return false;
}

void OffersManager::SetBuyInteractable(bool value) {
    _isBuyInteractable = value;
    if (setBuyInteractable)
        setBuyInteractable(value);
}

void OffersManager::DisableView(std::string_view reason) {
    engine::log::Warning(kChannel, "{}; the offers view is disabled", reason);
    // Clearing the flag lets a later Create try again instead of stopping at its guard, and tells
    // Update that the rebuild failed.
    _isCreated = false;
    _isViewEnabled = false;
    SetEnabled(false);
    if (setViewEnabled)
        setViewEnabled(false);
}

std::string OffersManager::TimeLeftText() {
    return ClockText(TimeManager::OfferReward::Time_Difference());
}

std::string OffersManager::UntilNextDayText() {
    return ClockText(TimeManager::OfferReward::Time_UntilNextDay());
}

} // namespace game
