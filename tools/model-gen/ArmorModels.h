#pragma once
// Box-built armour fitted around the character rig's parts: headgear around the Head, vests around
// the Spine (the torso), gloves and forearm guards around the lower arms, trousers, knee pads and
// greaves around the lower legs (the knee is the lower leg's joint). The model's origin is the
// part's pivot (its joint), as the game attaches it to the part's object; hand and leg pieces are
// symmetric across x = 0 so one model fits the left and the right limb.

#include "engine/render/CharacterRig.h"
#include "tools/model-gen/BoxModel.h"
#include "tools/model-gen/Catalogue.h"
#include "tools/model-gen/RigFit.h"

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace modelgen {

struct ArmorModel {
    std::vector<engine::CharacterRig::Part> parts; // the rig parts it is worn on
    BoxModel boxes;
    bool knownType = true; // false: the record's "type" is none of Head, Torso, Hand, Leg
};

// The part a record's "type" fits (Head, Torso, Hand, Leg); the Spine for anything else.
engine::CharacterRig::Part ArmorFitPart(std::string_view type);

ArmorModel BuildArmorModel(const ModelRequest& request, const RigFit& rig);

// Root named after the armour id drawing the boxes in one MeshRenderer of shape "Boxes".
nlohmann::json ArmorTemplate(const ModelRequest& request, const ArmorModel& model);

} // namespace modelgen
