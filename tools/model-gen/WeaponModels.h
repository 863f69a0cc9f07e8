#pragma once
// Box-built weapons in the look of their kind and tier, for a 1.8 m character: the origin is the
// grip (where the right hand holds it), +Z forward along the barrel, +Y up, metres. Furniture
// (stock, grip, handguard, tube) is in the tier's colour, the rest is metal.

#include "tools/model-gen/BoxModel.h"
#include "tools/model-gen/Catalogue.h"
#include "tools/model-gen/TemplateJson.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace modelgen {

enum class WeaponKind {
    Knife,
    Machete,
    FireAxe,
    Katana,
    Pistol,
    AssaultRifle,
    SniperRifle,
    RocketLauncher,
    Unknown
};

// By the record's "type", and for melee weapons by the id (knife, machete, axe, katana).
WeaponKind WeaponKindOf(const ModelRequest& request);

struct WeaponModel {
    BoxModel body;                 // everything that does not tilt, one mesh
    std::vector<TiltedPart> parts; // magazines, grips and bipod legs at an angle
    glm::vec3 muzzle{0.0f};        // the barrel's end (the blade's tip for melee weapons)
};

WeaponModel BuildWeaponModel(const ModelRequest& request);

// Root named after the weapon id with a WeaponEntity; child "Model" (everything visible) and child
// "Muzzle" (an empty object at the barrel's end).
nlohmann::json WeaponTemplate(const ModelRequest& request, const WeaponModel& model);

} // namespace modelgen
