#pragma once
// An armour piece for one body part: its model, the defense it takes off that part's damage
// multiplier and its effect on the wearer's speed.

#include "engine/core/FieldVisitor.h"
#include "game/data/BodyPartType.h"
#include "game/data/GameItemData.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;

class ArmorData : public GameItemData {
public:
    static constexpr std::string_view kKind = "ArmorData";

    engine::ResourceRef model;
    BodyPartType type = BodyPartType::Head;
    float defense = 0.0f;
    float speed = 0.0f;

    std::string GetTitle() const override { return title; }
    // Defense in percent "{0:0.0}%", speed "{0:0.0}".
    std::vector<std::string> GetDescription() const override;
    void Equip() override;
    bool IsEquipped() const override;
    void SelectInArsenalItem() override;
    void UnEquip() override;

    void Read(RecordReader& reader);
};

} // namespace game
