/*
 * Fills a panel of three reward areas, where each setter hands its own area to Set, which switches
 * it on and writes the amount. Setting one area leaves the other two alone, so a caller that
 * reuses the panel has to call HideAll first, or areas from the last use stay visible.
 */
#include "game/ui/RewardBuilder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(RewardBuilder)

void RewardBuilder::RewardArea::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("object", object);
    visitor.Field("text", text);
}

void RewardBuilder::RewardArea::Text(const std::string& value) {
    if (engine::Text* label = text.Get())
        label->text = value;
}

void RewardBuilder::RewardArea::SetActive(bool active) {
    if (engine::GameObject* area = object.Get())
        area->SetActive(active);
}

bool RewardBuilder::RewardArea::IsShown() const {
    const engine::GameObject* area = object.Get();
    // An area without an object counts as not shown.
    return area != nullptr && area->ActiveSelf();
}

void RewardBuilder::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("money", money);
    visitor.Field("diamond", diamond);
    visitor.Field("experience", experience);
}

void RewardBuilder::HideAll() {
    money.SetActive(false);
    diamond.SetActive(false);
    experience.SetActive(false);
}

void RewardBuilder::Set(RewardArea& area, int32_t amount) {
    area.SetActive(true);
    // An amount of 75 gives "+75"; 0 gives "+0" and still shows the area.
    area.Text(fmt::format("+{}", amount));
}

void RewardBuilder::SetMoneyReward(int32_t amount) {
    Set(money, amount);
}

void RewardBuilder::SetDiamondReward(int32_t amount) {
    Set(diamond, amount);
}

void RewardBuilder::SetExpReward(int32_t amount) {
    Set(experience, amount);
}

} // namespace game
