#pragma once
// One reward of the level-up dialog: its text ("+ 150") and its currency's picture. An empty text
// and no picture leave the entry blank (a reward the dialog does not pay). The entry is the
// template "Prefabs/UI/Rewards/LevelRewardEntry".

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <string>
#include <string_view>

namespace game {

class LevelRewardEntry : public engine::Component {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::UiImage> icon;

    void SetReward(const std::string& textReward, const engine::ResourceRef& iconReward);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "LevelRewardEntry"; }
};

} // namespace game
