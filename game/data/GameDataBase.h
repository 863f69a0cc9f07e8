#pragma once
// The catalogue: every map, mode, skin, weapon, armour piece, grenade, currency, level reward and
// store pack, the bot names, and the damage and aiming tuning. Loaded from the resource
// "GameDataBase" on first use of Instance(); right after loading, before anyone sees it, the
// lookup tables are built (weapons by type, armour by body part, base and cap multipliers by body
// part) and each skin category learns its index. Read-only afterwards.
//
// A catalogue that does not load is logged and replaced by an empty one (every lookup then finds
// nothing); a broken record inside it is logged and left out. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Resources.h"
#include "game/data/ArmorData.h"
#include "game/data/BodyPartType.h"
#include "game/data/CurrencyData.h"
#include "game/data/GrenadeData.h"
#include "game/data/LevelRewardsData.h"
#include "game/data/MapData.h"
#include "game/data/ModeData.h"
#include "game/data/PurchaseData.h"
#include "game/data/SkinCategoryData.h"
#include "game/data/SkinData.h"
#include "game/data/WeaponData.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ICharacterDefense;
class RecordReader;

class GameDataBase {
public:
    static constexpr std::string_view kResourceName = "GameDataBase";
    static constexpr std::string_view kKind = "GameDataBase";

    // Multiplier of a hit on each part, before armour and penetration.
    struct BaseDamage {
        float baseHeadDamageMul = 0.0f;
        float baseTorsoDamageMul = 0.0f;
        float baseArmDamageMul = 0.0f;
        float baseLegDamageMul = 0.0f;
        void Read(RecordReader& reader);
    };
    // Bounds (x = minimum, y = maximum) of the final multiplier of a hit on each part.
    struct CapDamage {
        glm::vec2 capHeadDamageMul{0.0f, 0.0f};
        glm::vec2 capTorsoDamageMul{0.0f, 0.0f};
        glm::vec2 capArmDamageMul{0.0f, 0.0f};
        glm::vec2 capLegDamageMul{0.0f, 0.0f};
        void Read(RecordReader& reader);
    };
    // Aiming and target detection.
    struct FireData {
        float maxPossibleTargetDistanceDetection = 0.0f;
        float raycastDistanceOffset = 0.0f;
        int32_t aimIterations = 0;
        float aimHelperValue = 0.0f;
        float maxAimingTime = 0.0f;
        float autoAimAngle = 0.0f; // degrees
        void Read(RecordReader& reader);
    };
    // Authored per mode; nothing reads it yet.
    struct FriendlyFire {
        bool isEnabled = false;
        ModeData::ModeType modeType = ModeData::ModeType::DeathMatch;
        void Read(RecordReader& reader);
    };

    using WeaponList = std::vector<std::shared_ptr<WeaponData>>;
    using ArmorList = std::vector<std::shared_ptr<ArmorData>>;

    std::vector<std::shared_ptr<MapData>> mapsDataList;
    std::vector<std::shared_ptr<ModeData>> modeDataList;
    std::vector<std::shared_ptr<SkinCategoryData>> skinDataList;
    WeaponList meleeWeaponDataList;
    WeaponList pistolsWeaponDataList;
    WeaponList assaultRifleWeaponDataList;
    WeaponList sniperRifleWeaponDataList;
    WeaponList rocketLauncherWeaponDataList;
    ArmorList headArmorDataList;
    ArmorList torsoArmorDataList;
    ArmorList handsArmorDataList;
    ArmorList legsArmorDataList;
    std::vector<std::shared_ptr<GrenadeData>> grenadeDataList;
    std::vector<std::shared_ptr<CurrencyData>> currencyList;
    std::shared_ptr<LevelRewardsData> levelRewardsData;
    std::vector<std::shared_ptr<PurchaseData>> goldPurchaseList;
    std::vector<std::shared_ptr<PurchaseData>> diamondPurchaseList;
    std::vector<std::shared_ptr<PurchaseData>> offersPurchaseList;
    std::vector<std::shared_ptr<PurchaseData>> moneysPurchaseList;
    std::shared_ptr<PurchaseData> rewardVideoData;
    std::vector<std::string> botNickList;
    float weaponSpreadEffect = 0.0f;
    engine::ResourceRef playerPrefab;
    engine::ResourceRef botPrefab;
    BaseDamage baseDamage;
    CapDamage capDamage;
    FireData fireData;
    std::vector<FriendlyFire> friendlyFireSettings;

    // Built at load: Melee, Pistols, AssaultRifle, SniperRifle, RocketLauncher (no Other), and the
    // four body parts, in the order of their values.
    std::map<WeaponData::WeaponType, WeaponList> weaponDataDict;
    std::map<BodyPartType, ArmorList> armorDataDict;

    // The loaded catalogue (loading it on first use).
    static GameDataBase& Instance();
    // Forgets the loaded catalogue; the next Instance() loads it again (new resources, tests).
    static void Reset();
    // Loads a catalogue and builds its tables; an empty catalogue (logged) when it does not load.
    static std::shared_ptr<GameDataBase> Load(engine::Resources& resources,
                                              std::string_view name = kResourceName);

    float PartDamage(BodyPartType part) const;
    glm::vec2 PartDamageCap(BodyPartType part) const;
    // PartDamage(part) + penetration - defense, bounded by PartDamageCap(part).
    float CalculateDamageMultiplier(BodyPartType part, float defense, float penetration) const;
    // The average of the bounded multipliers of the four parts with the character's defenses.
    float GetBlowDamageMultiplier(const ICharacterDefense& character, float penetration) const;

    float MaxPossibleTargetDistanceDetection() const { return fireData.maxPossibleTargetDistanceDetection; }
    float RaycastDistanceOffset() const { return fireData.raycastDistanceOffset; }
    int32_t AimIterations() const { return fireData.aimIterations; }
    float AimHelperValue() const { return fireData.aimHelperValue; }
    float MaxAimingTime() const { return fireData.maxAimingTime; }
    float AutoAimAngle() const { return fireData.autoAimAngle; }

    // The weapons of a slot type; Other has none (asking is logged as an error).
    const WeaponList& GetWeaponList(WeaponData::WeaponType type) const;
    const ArmorList& GetArmorList(BodyPartType part) const;
    // The first mode of modeDataList with this type, or null.
    std::shared_ptr<ModeData> FindMode(ModeData::ModeType type) const;
    // The maps that play a mode equal to `mode`, in menu order.
    std::vector<std::shared_ptr<MapData>> GetMapsForMode(const ModeData& mode) const;
    // The first currency record of this type, or null.
    const CurrencyData* GetCurrencyData(CurrencyData::CurrencyType type) const;
    // The first level reward row for `level`, or null.
    const LevelRewardData* GetLevelRewards(int level) const;
    // The texture of a look (category index, skin index), or none when either is out of range.
    engine::ResourceRef GetSkinTexture(int categoryIndex, int skinIndex) const;
    // The grenade of every character: the first of grenadeDataList, or null.
    std::shared_ptr<GrenadeData> GetGrenade() const;

    void Read(RecordReader& reader);

private:
    void BuildTables();
    void NumberSkinCategories();
    void ReportMissingContent() const;

    std::map<BodyPartType, float> _baseBodyPartDamageDict;
    std::map<BodyPartType, glm::vec2> _capBodyPartDamageDict;
    std::vector<std::shared_ptr<const void>> records_; // every record of the load, kept together
};

} // namespace game
