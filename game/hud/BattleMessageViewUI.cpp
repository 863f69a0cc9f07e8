/*
 * Places the kill feed in its corner and leaves the stacking to the builder it inherits.
 */
#include "game/hud/BattleMessageViewUI.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(BattleMessageViewUI)

namespace {

constexpr glm::vec2 kLineSize{560.0f, 46.0f};

} // namespace

BattleMessageViewUI& BattleMessageViewUI::Build(engine::Transform& parent) {
    // Four slots of 46 plus a gap of 6 make the box 208 high; the negative offsets move it inward
    // from the corner.
    const engine::UiPlacement place =
        engine::UiPlacement::At({1.0f, 1.0f}, {-24.0f, -24.0f}, {kLineSize.x, kSlots * (kLineSize.y + 6.0f)});
    return BuildStacked<BattleMessageViewUI>(parent, "BattleMessageView", place, {1.0f, 1.0f}, kSlots,
                                             kLineSize, 28.0f, engine::TextAnchor::MiddleRight);
}

} // namespace game
