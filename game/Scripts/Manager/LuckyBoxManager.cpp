/*
 * Loads prices, timings and weighted pools from a JSON record, then carries a box opening from
 * payment to outcome. OpenBox settles the payment and hands over to StartRolling, which picks the
 * result before any animation begins and parks it in _rolledReward. OnRollCompleted takes it out
 * again, pays it and tells the player. While that optional holds a value OpenBox refuses, so a
 * view that starts a roll must report its end or the boxes stay locked. _isFree travels beside it,
 * so that the completion knows whether to restart the free-box wait.
 */
#include "game/Scripts/Manager/LuckyBoxManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/CatalogueItemLookup.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/LuckyBoxEntity.h"
#include "game/Scripts/Manager/LuckyBoxStrip.h"
#include "game/Scripts/Manager/RewardRecordReader.h"
#include "game/Scripts/Manager/TimeManager.h"
#include "game/Scripts/Util/Log.h"
#include "game/data/GameDataBase.h"
#include "game/data/ItemPicker.h"
#include "game/ui/DialogDirector.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

namespace game {

QUARRION_REGISTER_COMPONENT(LuckyBoxManager)

namespace {

constexpr std::string_view kChannel = "luckybox";
using CurrencyType = CurrencyData::CurrencyType;

// Writes `out` after every check has passed, so a rejected field leaves the caller's value as it
// was. The limit of 1.0e9 keeps the narrowing from double to float within range. With
// mustBePositive a 0 is refused, without it 0 passes and -1 does not.
bool ReadFloat(const nlohmann::json& row, std::string_view field, std::string_view where, float& out,
               bool mustBePositive) {
    const std::string key(field);
    // The lookup below uses operator[] on a const JSON value, which requires the key to exist, so
    // the contains test has to come first.
    if (!row.is_object() || !row.contains(key) || !row[key].is_number()) {
        engine::log::Warning(kChannel, "{}: \"{}\" is missing or not a number", where, field);
        return false;
    }
    const double value = row[key].get<double>();
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9 || (mustBePositive ? value <= 0.0 : value < 0.0)) {
        engine::log::Warning(kChannel, "{}: \"{}\" must be {} and finite", where, field,
                             mustBePositive ? "above 0" : "0 or more");
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadRollData(const nlohmann::json& document, std::string_view name, LuckyBoxManager::RollData& out) {
    const std::string where = std::string(name) + ".rollData";
    if (!document.contains("rollData") || !document["rollData"].is_object()) {
        engine::log::Warning(kChannel, "{}: missing", where);
        return false;
    }
    const nlohmann::json& row = document["rollData"];
    // Filled field by field and copied out at the end, so a record that fails halfway cannot leave
    // a mix of old and new tuning.
    LuckyBoxManager::RollData read;
    // The speeds and the whole length must be above 0, while either slowing zone may be 0, which
    // means no ramp at that end. The strip begins a ramped roll at exactly minVelocity, so a 0
    // there would keep it from ever leaving distance 0.
    if (!ReadFloat(row, "velocity", where, read.velocity, true) ||
        !ReadFloat(row, "minVelocity", where, read.minVelocity, true) ||
        !ReadFloat(row, "beginSlowingDistance", where, read.beginSlowingDistance, false) ||
        !ReadFloat(row, "endSlowingDistance", where, read.endSlowingDistance, false) ||
        !ReadFloat(row, "totalDistance", where, read.totalDistance, true))
        return false;
    // Equal speeds are accepted and give a roll at constant speed.
    if (read.minVelocity > read.velocity) {
        engine::log::Warning(kChannel, "{}: the slowest speed is above the cruise speed", where);
        return false;
    }
    out = read;
    return true;
}

bool ReadChestTimer(const nlohmann::json& document, std::string_view name,
                    LuckyBoxManager::CommonChestTimer& out) {
    const std::string where = std::string(name) + ".commonChestTimer";
    if (!document.contains("commonChestTimer") || !document["commonChestTimer"].is_object()) {
        engine::log::Warning(kChannel, "{}: missing", where);
        return false;
    }
    const nlohmann::json& row = document["commonChestTimer"];
    LuckyBoxManager::CommonChestTimer read;
    // Minutes and seconds are limited to 0..59, so a wait of ninety minutes is written as 1 hour
    // and 30 minutes, not as 90 minutes. The hours may go up to 8760, which is 365 days.
    if (!RewardRecordReader::ReadInt(row, "rewardDelayInHours", where, read.rewardDelayInHours, 0,
                                     24 * 365) ||
        !RewardRecordReader::ReadInt(row, "rewardDelayInMinutes", where, read.rewardDelayInMinutes, 0, 59) ||
        !RewardRecordReader::ReadInt(row, "rewardDelayInSeconds", where, read.rewardDelayInSeconds, 0, 59))
        return false;
    out = read;
    return true;
}

// Bad rows are skipped one by one instead of failing the load, so the result may be shorter than
// the list in the record, or empty. Rows that pass keep their order in the record, which matters
// because Draw walks the pool from front to back.
std::vector<LuckyBoxReward> ReadPool(engine::Resources& resources, const GameDataBase& catalogue,
                                     const nlohmann::json& document, std::string_view name,
                                     std::string_view field) {
    std::vector<LuckyBoxReward> pool;
    const std::string key(field);
    if (!document.contains(key) || !document[key].is_array()) {
        engine::log::Warning(kChannel, "{}: no list \"{}\"; the box has nothing to draw", name, field);
        return pool;
    }
    const nlohmann::json& rows = document[key];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = fmt::format("{}.{}[{}]", name, field, i);
        const nlohmann::json& row = rows[i];
        LuckyBoxReward reward;
        // ReadFloat runs first and also rejects a row that is not an object, so the lookups after
        // it can rely on having one.
        if (!ReadFloat(row, "probability", where, reward.probability, true) ||
            !RewardRecordReader::ReadCurrency(row, "currencyReward", where, reward.currencyReward))
            continue;
        const auto item = row.find("arsenalReward");
        // The key must be present even for a currency entry, which states null explicitly. A
        // forgotten key is therefore reported instead of quietly turning into a currency reward.
        if (item == row.end() || !(item->is_null() || item->is_string())) {
            engine::log::Warning(kChannel, "{}: \"arsenalReward\" must be an item record's name or null",
                                 where);
            continue;
        }
        // A named item decides the reward, so its currency amount may be 0. Without an item the
        // amount is the whole reward and has to be above 0.
        if (item->is_string()) {
            reward.arsenalReward =
                CatalogueItemLookup::FindByResource(resources, catalogue, item->get<std::string>(), where);
            if (reward.arsenalReward == nullptr)
                continue;
        } else if (reward.currencyReward.amount <= 0) {
            engine::log::Warning(kChannel, "{}: a currency reward must be above 0", where);
            continue;
        }
        pool.push_back(std::move(reward));
    }
    return pool;
}

} // namespace

void LuckyBoxManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("dataResource", dataResource);
    visitor.Field("luckyBoxEntity", luckyBoxEntity);
}

bool LuckyBoxManager::ReadData(engine::Resources& resources, std::string_view name) {
    return ReadData(resources, name, GameDataBase::Instance());
}

// Works in two stages. Everything that can reject the record is read into locals first, and the
// members change after all of it has passed. The pools come last because ReadPool cannot fail; a
// missing list gives an empty pool and the load still succeeds.
bool LuckyBoxManager::ReadData(engine::Resources& resources, std::string_view name,
                               const GameDataBase& catalogue) {
    const auto document = resources.LoadJson(name);
    if (!document || !document->is_object()) {
        engine::log::Warning(kChannel, "{}: the record is missing or not a JSON object", name);
        return false;
    }
    int32_t common = 0, rare = 0, epic = 0;
    CommonChestTimer timer;
    RollData roll;
    if (!RewardRecordReader::ReadInt(*document, "commonKeyCost", name, common, 0) ||
        !RewardRecordReader::ReadInt(*document, "rareKeyCost", name, rare, 0) ||
        !RewardRecordReader::ReadInt(*document, "epicKeyCost", name, epic, 0) ||
        !ReadChestTimer(*document, name, timer) || !ReadRollData(*document, name, roll))
        return false;
    // From here on nothing returns false, so prices, timer and tuning change together.
    commonKeyCost = common;
    rareKeyCost = rare;
    epicKeyCost = epic;
    commonChestTimer = timer;
    rollData = roll;
    _commonRewards = ReadPool(resources, catalogue, *document, name, "_commonRewards");
    _rareRewards = ReadPool(resources, catalogue, *document, name, "_rareRewards");
    _epicRewards = ReadPool(resources, catalogue, *document, name, "_epicRewards");
    return true;
}

// An empty dataResource, or a record that fails to load, leaves the current field values in force,
// and the manager is enabled all the same. The entity is launched last, after the prices and the
// delay have been read.
void LuckyBoxManager::Initialize() {
    if (!dataResource.empty())
        ReadData(RewardRecordReader::DefaultResources(), dataResource);
    SetEnabled(true);
    if (LuckyBoxEntity* entity = luckyBoxEntity.Get())
        entity->Launch();
}

void LuckyBoxManager::InitLuckyBox(LuckyBoxStrip& strip) const {
    // Must be set before InitSpawn, which creates entries at once and asks pickReward for each
    // one's picture. The lambda holds `this`, so the strip must not spawn entries after this
    // manager is gone.
    strip.pickReward = [this] { return RandomStripReward(); };
    strip.InitSpawn(rollData.velocity);
}

void LuckyBoxManager::OnClickLuckyBox() {
    if (showView)
        showView();
}

// The checks run from cheapest to the player upwards: a running roll blocks everything, a due free
// common box is used before any keys are looked at, and keys are the last resort. A free draw that
// finds nothing returns false with no refund, because nothing was paid, and does not restart the
// wait.
bool LuckyBoxManager::OpenBox(RollType rollType) {
    if (IsRolling())
        return false;
    if (rollType == RollType::Common && TimeManager::LuckyBox::IsNewRewardAvailable())
        return StartRolling(RollType::Common, true);
    const int32_t price = KeyCost(rollType);
    if (!CheckKeysAmount(price))
        return false;
    // Paid before the draw because, with no rollStarter, StartRolling runs the whole roll
    // including the payout before it returns. With 7 keys and a price of 5 the balance goes to 2,
    // and back to 7 if no item is drawn.
    CurrencyManager::RemoveCurrency(CurrencyType::KEYS, price);
    if (StartRolling(rollType, false))
        return true;
    CurrencyManager::AddCurrency(CurrencyType::KEYS, price);
    engine::log::Warning(kChannel,
                         "LuckyBoxManager: OpenBox() the {} box found no reward; {} keys given back",
                         static_cast<int>(rollType), price);
    return false;
}

// Checks neither the payment nor a running roll; OpenBox does both beforehand. Called during a
// roll, it would replace the reward being held. The box type and the free flag are stored before
// the draw, so CurrentRewards() follows the last box tried even when the draw fails.
bool LuckyBoxManager::StartRolling(RollType rollType, bool isFree) {
    _isFree = isFree;
    _currentRollType = rollType;
    const std::vector<Reward>& pool = GetRewards(rollType);
    const float total = CalculateTotalProbability(pool);
    float r = 0.0f;
    // An injected randomValue is used whatever the total is. Otherwise an empty pool, with total
    // 0, leaves r at 0 and Draw returns null.
    if (randomValue) {
        r = randomValue(total);
    } else if (total > 0.0f) {
        // Seeded once, on first use, and shared by later draws.
        static std::mt19937 generator{std::random_device{}()};
        r = std::uniform_real_distribution<float>(0.0f, total)(generator);
    }
    const Reward* result = Draw(pool, r);
    if (result == nullptr) {
        engine::log::Warning(kChannel,
                             "LuckyBoxManager: StartRolling() no item drawn from {} entries (r {} of {})",
                             pool.size(), r, total);
        return false;
    }
    // Copies the entry, since `result` points into the pool and ReadData may replace the pool
    // during the animation. It must be stored before the roll is started, because OnRollCompleted
    // finds its reward here and may run within this very call.
    _rolledReward = *result;
    Log::Df(isDebug, "{} rolled", _rolledReward->GetValue());
    if (rollStarter)
        rollStarter(*_rolledReward, rollData);
    else
        OnRollCompleted();
    return true;
}

// Take item A with weight 10, currency with 30 and item B with 60, so the total is 100. With r =
// 5, A brings it to -5 and is returned. With r = 25, A leaves 15, the currency brings it to -15
// but is passed over, and B is returned. B thus wins 90 times in 100. The pointer refers into
// `rewards` and lasts as long as that vector is unchanged.
const LuckyBoxReward* LuckyBoxManager::Draw(const std::vector<Reward>& rewards, float r) {
    for (const Reward& reward : rewards) {
        r -= reward.probability;
        if (reward.HasItem() && r <= 0.0f)
            return &reward;
    }
    return nullptr;
}

void LuckyBoxManager::OnRollCompleted() {
    if (!_rolledReward) {
        engine::log::Warning(kChannel, "LuckyBoxManager: OnRollCompleted() no roll was running");
        return;
    }
    // Taken out and cleared before anything is paid, so a second completion call for the same roll
    // logs a warning and grants nothing. IsRolling() is already false when showResult runs.
    const Reward reward = std::move(*_rolledReward);
    _rolledReward.reset();
    const FormatArgument value[] = {reward.GetLocalizedValue()};
    std::string text;
    // Ownership has to be tested before ApplyReward, which itself marks the item as owned; the
    // other way round a new item would look like a duplicate. A duplicate priced at 500 gold pays
    // back 500 gold.
    if (reward.HasItem() && reward.arsenalReward->IsPurchased()) {
        const Currency& price = reward.arsenalReward->currencyData;
        if (price.type == CurrencyType::DIAMOND || price.type == CurrencyType::GOLD)
            CurrencyManager::AddCurrency(price.type, price.amount);
        text = LocalizationManager::Localize("Duplicate {0}, you got your refund!", value);
    } else {
        reward.ApplyReward();
        text = LocalizationManager::Localize("You got {0}!", value);
    }
    if (showResult)
        showResult(text);
    else if (DialogDirector* dialogs = DialogDirector::Instance())
        dialogs->RewardResult(text, [] {});
    else
        engine::log::Info(kChannel, "LuckyBoxManager: OnRollCompleted() {} (no dialogs in the scene)", text);
    // The wait starts when the roll ends, not when the box is opened. During the animation it is
    // IsRolling() that holds off another free opening.
    if (_isFree) {
        _isFree = false;
        TimeManager::LuckyBox::Time_SetWaitTime(FreeBoxDelay());
    }
}

// Common leaves the switch to share the final return, so a value outside the enum also gets the
// common pool. The reference is to the member itself, and ReadData changes what it shows.
const std::vector<LuckyBoxReward>& LuckyBoxManager::GetRewards(RollType rollType) const {
    switch (rollType) {
    case RollType::Rare:
        return _rareRewards;
    case RollType::Epic:
        return _epicRewards;
    case RollType::Common:
        break;
    }
    return _commonRewards;
}

// Counts currency entries too, because Draw subtracts their weights as well; the two must cover
// the same entries for the odds to hold.
float LuckyBoxManager::CalculateTotalProbability(const std::vector<Reward>& rewards) {
    float total = 0.0f;
    for (const Reward& reward : rewards)
        total += reward.probability;
    return total;
}

// Ignores the weights, so the strip does not show the real odds: an entry in a pool of 2 appears
// with chance 1/6, one in a pool of 10 with 1/30. An empty pool gives no picture rather than a
// second try at another pool.
std::optional<LuckyBoxReward> LuckyBoxManager::RandomStripReward() const {
    const std::vector<Reward>* pools[] = {&_commonRewards, &_rareRewards, &_epicRewards};
    const std::vector<Reward>& pool = *pools[ItemPicker::RandomIndex(3)];
    if (pool.empty())
        return std::nullopt;
    return pool[ItemPicker::RandomIndex(pool.size())];
}

// A balance equal to the price is enough, and a price of 0 passes with no keys at all.
bool LuckyBoxManager::CheckKeysAmount(int32_t priceChest) {
    return CurrencyManager::GetCurrency(CurrencyType::KEYS) >= priceChest;
}

int32_t LuckyBoxManager::KeyCost(RollType rollType) const {
    switch (rollType) {
    case RollType::Rare:
        return rareKeyCost;
    case RollType::Epic:
        return epicKeyCost;
    case RollType::Common:
        break;
    }
    return commonKeyCost;
}

// Asks the same question as OpenBox, so the caption matches what a press will do at that moment.
// It is not updated by itself when the timer runs out; the view has to ask again.
std::string LuckyBoxManager::CommonButtonCaption() const {
    if (TimeManager::LuckyBox::IsNewRewardAvailable())
        return LocalizationManager::Localize("Open");
    return LocalizationManager::Localize("Open for {0} keys", {commonKeyCost});
}

std::string LuckyBoxManager::KeysText() {
    return LocalizationManager::Localize("Keys: {0}", {CurrencyManager::GetCurrency(CurrencyType::KEYS)});
}

TimeSpan LuckyBoxManager::FreeBoxDelay() const {
    return TimeSpan(commonChestTimer.rewardDelayInHours, commonChestTimer.rewardDelayInMinutes,
                    commonChestTimer.rewardDelayInSeconds);
}

void LuckyBoxManager::CheatKeys() {
    CurrencyManager::AddCurrency(CurrencyType::KEYS, 1);
}

// Replaces the current wait, while commonChestTimer keeps its values, so the next free roll waits
// the full delay again.
void LuckyBoxManager::SimulateAppearSoon() {
    TimeManager::LuckyBox::Time_SetWaitTime(TimeSpan(0, 0, 1));
}

} // namespace game
