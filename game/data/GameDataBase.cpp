/*
 * Loads the game's catalogue, keeps one shared instance of it and answers lookups on weapons,
 * armour, maps, currencies, skins and damage. Load has the records read into plain lists, then
 * builds the per-type tables, numbers the skin categories and logs gaps in the content. The
 * lookups by weapon type and body part use those tables, so they depend on Load having run; the
 * others search the lists directly. Gaps are logged rather than fatal, and lookups that find
 * nothing return null, an empty value or zero.
 */
#include "game/data/GameDataBase.h"

#include "engine/core/Log.h"
#include "game/data/CatalogueResources.h"
#include "game/data/ICharacterDefense.h"
#include "game/data/RecordLoader.h"

namespace game {

namespace {

constexpr std::string_view kChannel = "data";

// The slot behind Instance() and Reset(). Being a local static, it exists from the first use,
// whatever the order in which other statics are initialized.
std::shared_ptr<GameDataBase>& Loaded() {
    static std::shared_ptr<GameDataBase> loaded;
    return loaded;
}

// The parts averaged by GetBlowDamageMultiplier, whose factor 0.25 is one over the number of
// entries here; change both together.
constexpr BodyPartType kBodyParts[] = {BodyPartType::Head, BodyPartType::Torso, BodyPartType::Hand,
                                       BodyPartType::Leg};

} // namespace

void GameDataBase::BaseDamage::Read(RecordReader& reader) {
    reader.Field("baseHeadDamageMul", baseHeadDamageMul);
    reader.Field("baseTorsoDamageMul", baseTorsoDamageMul);
    reader.Field("baseArmDamageMul", baseArmDamageMul);
    reader.Field("baseLegDamageMul", baseLegDamageMul);
}

void GameDataBase::CapDamage::Read(RecordReader& reader) {
    reader.Field("capHeadDamageMul", capHeadDamageMul);
    reader.Field("capTorsoDamageMul", capTorsoDamageMul);
    reader.Field("capArmDamageMul", capArmDamageMul);
    reader.Field("capLegDamageMul", capLegDamageMul);
}

void GameDataBase::FireData::Read(RecordReader& reader) {
    reader.Field("maxPossibleTargetDistanceDetection", maxPossibleTargetDistanceDetection);
    reader.Field("raycastDistanceOffset", raycastDistanceOffset);
    reader.Field("aimIterations", aimIterations);
    reader.Field("aimHelperValue", aimHelperValue);
    reader.Field("maxAimingTime", maxAimingTime);
    reader.Field("autoAimAngle", autoAimAngle);
}

void GameDataBase::FriendlyFire::Read(RecordReader& reader) {
    reader.Field("isEnabled", isEnabled);
    reader.Field("modeType", modeType);
}

// Loads on the first call and again on the first call after Reset(). Load always returns an
// object, so the dereference is valid even when the catalogue could not be read.
GameDataBase& GameDataBase::Instance() {
    auto& loaded = Loaded();
    if (loaded == nullptr)
        loaded = Load(CatalogueResources::Current());
    return *loaded;
}

// Drops the shared instance. References taken from Instance() dangle afterwards unless some other
// shared_ptr still holds the catalogue.
void GameDataBase::Reset() {
    Loaded().reset();
}

std::shared_ptr<GameDataBase> GameDataBase::Load(engine::Resources& resources, std::string_view name) {
    RecordLoader loader(resources);
    auto catalogue = loader.Load<GameDataBase>(name);
    if (catalogue == nullptr) {
        engine::log::Error(kChannel, "the catalogue '{}' did not load; the game runs without content", name);
        // An empty catalogue stands in for the failed one, so callers need no null check; the
        // steps below still run and log what is absent.
        catalogue = std::make_shared<GameDataBase>();
    }
    // The catalogue takes over the loader's records, so they live as long as it does. A shared_ptr
    // to itself among them would form a cycle, and the catalogue would never be freed.
    for (auto& record : loader.Records())
        if (record.get() != catalogue.get()) // the catalogue does not own itself
            catalogue->records_.push_back(std::move(record));
    // The tables come first because ReportMissingContent walks them.
    catalogue->BuildTables();
    catalogue->NumberSkinCategories();
    catalogue->ReportMissingContent();
    return catalogue;
}

// Must run after the lists and damage records are read, since it takes its values from them. The
// key comes from the list an item stands in, not from the item's own type, so a misplaced weapon
// is found under its list's type.
void GameDataBase::BuildTables() {
    // emplace leaves an existing key untouched, so without the clear a second build would keep the
    // old lists.
    weaponDataDict.clear();
    weaponDataDict.emplace(WeaponData::WeaponType::Melee, meleeWeaponDataList);
    weaponDataDict.emplace(WeaponData::WeaponType::Pistols, pistolsWeaponDataList);
    weaponDataDict.emplace(WeaponData::WeaponType::AssaultRifle, assaultRifleWeaponDataList);
    weaponDataDict.emplace(WeaponData::WeaponType::SniperRifle, sniperRifleWeaponDataList);
    weaponDataDict.emplace(WeaponData::WeaponType::RocketLauncher, rocketLauncherWeaponDataList);

    armorDataDict.clear();
    armorDataDict.emplace(BodyPartType::Head, headArmorDataList);
    armorDataDict.emplace(BodyPartType::Torso, torsoArmorDataList);
    armorDataDict.emplace(BodyPartType::Hand, handsArmorDataList);
    armorDataDict.emplace(BodyPartType::Leg, legsArmorDataList);

    // The Hand part takes the multiplier that the records call "Arm"; the cap table below does the
    // same.
    _baseBodyPartDamageDict = {{BodyPartType::Head, baseDamage.baseHeadDamageMul},
                               {BodyPartType::Torso, baseDamage.baseTorsoDamageMul},
                               {BodyPartType::Hand, baseDamage.baseArmDamageMul},
                               {BodyPartType::Leg, baseDamage.baseLegDamageMul}};
    _capBodyPartDamageDict = {{BodyPartType::Head, capDamage.capHeadDamageMul},
                              {BodyPartType::Torso, capDamage.capTorsoDamageMul},
                              {BodyPartType::Hand, capDamage.capArmDamageMul},
                              {BodyPartType::Leg, capDamage.capLegDamageMul}};
}

// Gives each category its position in the list, the same index GetSkinTexture expects. Reordering
// skinDataList therefore changes the numbers, and this has to run again.
void GameDataBase::NumberSkinCategories() {
    for (std::size_t i = 0; i < skinDataList.size(); ++i)
        skinDataList[i]->SkinCategoryIndex = static_cast<int32_t>(i);
}

// Only logs; nothing is removed or corrected, so a misplaced item stays in the list where it was
// found.
void GameDataBase::ReportMissingContent() const {
    if (modeDataList.empty() || mapsDataList.empty())
        engine::log::Warning(kChannel,
                             "the catalogue has {} modes and {} maps; at least one of each is needed",
                             modeDataList.size(), mapsDataList.size());
    for (const auto& [type, list] : weaponDataDict) {
        if (list.empty())
            engine::log::Warning(kChannel, "the catalogue has no {} weapons", EnumName(type));
        for (const auto& weapon : list)
            if (weapon->type != type)
                engine::log::Warning(kChannel, "{} is a {} weapon but listed with the {} weapons", weapon->id,
                                     EnumName(weapon->type), EnumName(type));
    }
    for (const auto& [part, list] : armorDataDict) {
        if (list.empty())
            engine::log::Warning(kChannel, "the catalogue has no {} armour", EnumName(part));
        for (const auto& armor : list)
            if (armor->type != part)
                engine::log::Warning(kChannel, "{} is {} armour but listed with the {} armour", armor->id,
                                     EnumName(armor->type), EnumName(part));
    }
    // Tests each skin through the same category lookup the game uses; an empty resource name
    // counts as no texture.
    for (const auto& category : skinDataList)
        for (const auto& skin : category->skinsDataList)
            if (category->GetSkinTexture(skin->SkinIndex).name.empty())
                engine::log::Warning(kChannel, "{}: skin index {} has no texture in its category", skin->id,
                                     skin->SkinIndex);
    if (grenadeDataList.empty())
        engine::log::Warning(kChannel, "the catalogue has no grenade");
    for (const auto type : {CurrencyData::CurrencyType::GOLD, CurrencyData::CurrencyType::DIAMOND,
                            CurrencyData::CurrencyType::KEYS})
        if (GetCurrencyData(type) == nullptr)
            engine::log::Warning(kChannel, "the catalogue has no {} currency record", EnumName(type));
}

float GameDataBase::PartDamage(BodyPartType part) const {
    const auto it = _baseBodyPartDamageDict.find(part);
    if (it == _baseBodyPartDamageDict.end()) {
        engine::log::Warning(kChannel, "PartDamage() no body part {}", EnumName(part));
        return 0.0f;
    }
    return it->second;
}

// Returns the bounds as (lowest, highest). An unknown part gets (0, 0), which forces its final
// multiplier to 0.
glm::vec2 GameDataBase::PartDamageCap(BodyPartType part) const {
    const auto it = _capBodyPartDamageDict.find(part);
    if (it == _capBodyPartDamageDict.end()) {
        engine::log::Warning(kChannel, "PartDamageCap() no body part {}", EnumName(part));
        return {0.0f, 0.0f};
    }
    return it->second;
}

// Penetration raises the part's base multiplier and defense lowers it, then the cap applies. With
// base 1.0, penetration 0.2, defense 0.5 and cap (0.8, 2.0) the sum is 0.7, so the result is 0.8.
float GameDataBase::CalculateDamageMultiplier(BodyPartType part, float defense, float penetration) const {
    const float multiplier = PartDamage(part) + penetration - defense;
    const glm::vec2 cap = PartDamageCap(part);
    if (multiplier < cap.x)
        return cap.x;
    if (multiplier > cap.y)
        return cap.y;
    return multiplier;
}

// Averages the four parts for damage that has no single hit part. Each part is capped before the
// average: multipliers of 2.0, 1.0, 0.5 and 0.5 sum to 4.0 and give 1.0.
float GameDataBase::GetBlowDamageMultiplier(const ICharacterDefense& character, float penetration) const {
    float sum = 0.0f;
    for (const BodyPartType part : kBodyParts)
        sum += CalculateDamageMultiplier(part, character.GetPartDefense(part), penetration);
    return sum * 0.25f;
}

const GameDataBase::WeaponList& GameDataBase::GetWeaponList(WeaponData::WeaponType type) const {
    // Static because the function returns a reference, which must stay valid after the call. An
    // unknown type is logged as an error, while a known type with an empty list is returned
    // silently.
    static const WeaponList none;
    const auto it = weaponDataDict.find(type);
    if (it == weaponDataDict.end()) {
        engine::log::Error(kChannel, "no weapon list for the type {}", EnumName(type));
        return none;
    }
    return it->second;
}

const GameDataBase::ArmorList& GameDataBase::GetArmorList(BodyPartType part) const {
    static const ArmorList none;
    const auto it = armorDataDict.find(part);
    if (it == armorDataDict.end()) {
        engine::log::Error(kChannel, "no armour list for the body part {}", EnumName(part));
        return none;
    }
    return it->second;
}

// The first mode of the type wins if several are listed; null if there is none.
std::shared_ptr<ModeData> GameDataBase::FindMode(ModeData::ModeType type) const {
    for (const auto& mode : modeDataList)
        if (mode->type == type)
            return mode;
    return nullptr;
}

// Keeps the order of mapsDataList; the result is empty when no map supports the mode.
std::vector<std::shared_ptr<MapData>> GameDataBase::GetMapsForMode(const ModeData& mode) const {
    std::vector<std::shared_ptr<MapData>> maps;
    for (const auto& map : mapsDataList)
        if (map->HasMode(mode))
            maps.push_back(map);
    return maps;
}

// The pointer is borrowed from the catalogue and must not outlive it. Null means the type has no
// record, a case ReportMissingContent logs at load.
const CurrencyData* GameDataBase::GetCurrencyData(CurrencyData::CurrencyType type) const {
    for (const auto& currency : currencyList)
        if (currency->type == type)
            return currency.get();
    return nullptr;
}

const LevelRewardData* GameDataBase::GetLevelRewards(int level) const {
    // A catalogue without level rewards gives the same null as one without an entry for this
    // level, if Find reports that as null.
    return levelRewardsData != nullptr ? levelRewardsData->Find(level) : nullptr;
}

engine::ResourceRef GameDataBase::GetSkinTexture(int categoryIndex, int skinIndex) const {
    // The negative test comes before the cast, which would turn -1 into a huge index. An index
    // outside the list yields an empty reference.
    if (categoryIndex < 0 || static_cast<std::size_t>(categoryIndex) >= skinDataList.size())
        return {};
    return skinDataList[static_cast<std::size_t>(categoryIndex)]->GetSkinTexture(skinIndex);
}

std::shared_ptr<GrenadeData> GameDataBase::GetGrenade() const {
    // The first grenade listed is the one used; further entries are ignored here.
    return grenadeDataList.empty() ? nullptr : grenadeDataList.front();
}

// Fills only the raw lists and settings. The tables derived from them are not touched, so whoever
// calls this must build them afterwards, as Load does.
void GameDataBase::Read(RecordReader& reader) {
    reader.References("mapsDataList", mapsDataList);
    reader.References("modeDataList", modeDataList);
    reader.References("skinDataList", skinDataList);
    reader.References("meleeWeaponDataList", meleeWeaponDataList);
    reader.References("pistolsWeaponDataList", pistolsWeaponDataList);
    reader.References("assaultRifleWeaponDataList", assaultRifleWeaponDataList);
    reader.References("sniperRifleWeaponDataList", sniperRifleWeaponDataList);
    reader.References("rocketLauncherWeaponDataList", rocketLauncherWeaponDataList);
    reader.References("headArmorDataList", headArmorDataList);
    reader.References("torsoArmorDataList", torsoArmorDataList);
    reader.References("handsArmorDataList", handsArmorDataList);
    reader.References("legsArmorDataList", legsArmorDataList);
    reader.References("grenadeDataList", grenadeDataList);
    reader.References("currencyList", currencyList);
    reader.Reference("levelRewardsData", levelRewardsData);
    reader.References("goldPurchaseList", goldPurchaseList);
    reader.References("diamondPurchaseList", diamondPurchaseList);
    reader.References("offersPurchaseList", offersPurchaseList);
    reader.References("moneysPurchaseList", moneysPurchaseList);
    reader.Reference("rewardVideoData", rewardVideoData);
    reader.Field("botNickList", botNickList);
    reader.Field("weaponSpreadEffect", weaponSpreadEffect);
    reader.Field("playerPrefab", playerPrefab);
    reader.Field("botPrefab", botPrefab);
    reader.Field("baseDamage", baseDamage);
    reader.Field("capDamage", capDamage);
    reader.Field("fireData", fireData);
    // This entry is optional: without it the settings keep the values they were constructed with.
    if (reader.Has("friendlyFireSettings"))
        reader.Field("friendlyFireSettings", friendlyFireSettings);
}

} // namespace game
