#include "tools/model-gen/ModelGenerator.h"

#include "tools/model-gen/ArmorModels.h"
#include "tools/model-gen/Catalogue.h"
#include "tools/model-gen/EffectTemplates.h"
#include "tools/model-gen/JsonNumbers.h"
#include "tools/model-gen/ModelWriter.h"
#include "tools/model-gen/ProjectileModels.h"
#include "tools/model-gen/RigFit.h"
#include "tools/model-gen/SkinTextures.h"
#include "tools/model-gen/WeaponModels.h"

namespace modelgen {

namespace {

// There is no default case, so a compiler that checks switches over enums can point out a kind
// added later. Unknown and any value outside the enum fall through to the last return.
const char* WeaponKindName(WeaponKind kind) {
    switch (kind) {
    case WeaponKind::Knife:
        return "Knife";
    case WeaponKind::Machete:
        return "Machete";
    case WeaponKind::FireAxe:
        return "FireAxe";
    case WeaponKind::Katana:
        return "Katana";
    case WeaponKind::Pistol:
        return "Pistol";
    case WeaponKind::AssaultRifle:
        return "AssaultRifle";
    case WeaponKind::SniperRifle:
        return "SniperRifle";
    case WeaponKind::RocketLauncher:
        return "RocketLauncher";
    case WeaponKind::Unknown:
        break;
    }
    return "Unknown";
}

// Tilted parts keep their boxes apart from the body's, so both have to be summed to get the full
// count.
std::size_t BoxCount(const WeaponModel& model) {
    std::size_t n = model.body.Boxes().size();
    for (const TiltedPart& part : model.parts)
        n += part.boxes.Boxes().size();
    return n;
}

} // namespace

bool GenerateModels(const std::filesystem::path& assets, const std::filesystem::path& output,
                    std::vector<std::string>& warnings, std::string& error) {
    const ModelCatalogue catalogue = ReadCatalogue(assets, error, warnings);
    // The returned catalogue is not tested itself: a non-empty `error` is the only sign of failure
    // here. Warnings alone do not stop the run.
    if (!error.empty())
        return false;
    ModelWriter writer(output);

    for (const ModelRequest& request : catalogue.weapons) {
        const WeaponKind kind = WeaponKindOf(request);
        if (kind == WeaponKind::Unknown)
            warnings.push_back(request.name + ": weapon type \"" + request.type +
                               "\" is unknown; a plain gun stands in");
        // The builder gets the request, not `kind`; the kind found above serves only the warning
        // and the manifest entry.
        const WeaponModel model = BuildWeaponModel(request);
        // The length is the body's extent along z; tilted parts count among the boxes but do not
        // add to it.
        const nlohmann::json entry{{"kind", "weapon"},
                                   {"weaponKind", WeaponKindName(kind)},
                                   {"boxes", BoxCount(model)},
                                   {"length", Metres(model.body.Max().z - model.body.Min().z)}};
        if (!writer.WriteTemplate(request.name, WeaponTemplate(request, model), entry, error))
            return false;
    }

    // The rig is measured once for all armour pieces, and not at all when the catalogue has none.
    if (!catalogue.armor.empty()) {
        const RigFit rig = RigFit::Measure();
        for (const ModelRequest& request : catalogue.armor) {
            const ArmorModel model = BuildArmorModel(request, rig);
            if (!model.knownType)
                warnings.push_back(request.name + ": armour type \"" + request.type +
                                   "\" is unknown; fitted to the torso");
            nlohmann::json parts = nlohmann::json::array();
            for (const auto part : model.parts)
                parts.push_back(std::string(engine::CharacterRig::PartName(part)));
            const nlohmann::json entry{
                {"kind", "armor"}, {"parts", parts}, {"boxes", model.boxes.Boxes().size()}};
            if (!writer.WriteTemplate(request.name, ArmorTemplate(request, model), entry, error))
                return false;
        }
    }

    for (const ModelRequest& request : catalogue.projectiles) {
        const ProjectileModel model = BuildProjectileModel(request);
        if (!model.knownType)
            warnings.push_back(request.name + ": projectile type \"" + request.type +
                               "\" is unknown; drawn as a bullet");
        // Not const, because the "trail" key is added only when there is a trail; a plain bullet's
        // entry has no such key.
        nlohmann::json entry{{"kind", "projectile"}, {"boxes", model.boxes.Boxes().size()}};
        if (!model.trailName.empty())
            entry["trail"] = model.trailName;
        if (!writer.WriteTemplate(request.name, ProjectileTemplate(request, model), entry, error))
            return false;
    }

    for (const ModelRequest& request : catalogue.effects) {
        // The id selects the effect and names the template's root, while the name decides where
        // the file goes and what the manifest calls it.
        const EffectSpec effect = BuildEffect(request.id);
        if (!effect.known)
            warnings.push_back(request.name + ": no effect of that name is known; a plain puff stands in");
        const nlohmann::json entry{
            {"kind", "effect"}, {"systems", effect.systems.size()}, {"lifeTime", Metres(effect.LifeTime())}};
        if (!writer.WriteTemplate(request.name, EffectTemplate(request.id, effect), entry, error))
            return false;
    }

    for (const ModelRequest& request : catalogue.skins)
        if (!writer.WriteTexture(request.name, PaintSkin(request), error))
            return false;

    // Reached only when every write succeeded. An earlier return leaves the files written so far
    // in place, without a manifest for this run.
    return writer.WriteManifest(error);
}

} // namespace modelgen
