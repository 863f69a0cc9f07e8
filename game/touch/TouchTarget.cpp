/*
 * Gives the touch controls their shared lookups and the panels they sit on.
 */
#include "game/touch/TouchTarget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomSceneManager.h"

namespace game::MobileTouch {

// Looked up afresh on each call and possibly null, so callers check the result each time instead
// of keeping it.
PlayerCharacterEntity* TouchTarget::Character() {
    MatchHud* hud = MatchHud::Current();
    return hud != nullptr ? hud->Character() : nullptr;
}

void TouchTarget::ResetIdleTimer() {
    // Without a room manager there is no clock to restart, and the call does nothing.
    if (RoomSceneManager* room = RoomSceneManager::Existing())
        room->ResetAfkTimer();
}

engine::UiImage& TouchTarget::MakeArea(engine::Transform& parent, std::string name,
                                       const engine::UiPlacement& place, std::string_view sprite) {
    engine::UiImage& image = engine::UiFactory::MakePanel(parent, std::move(name), place, glm::vec4(1.0f));
    // Only the alpha drops to zero; the object stays active and, with raycastTarget set below,
    // still takes pointers.
    if (sprite.empty())
        image.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    else
        image.sprite.name = std::string(sprite);
    image.raycastTarget = true;
    return image;
}

} // namespace game::MobileTouch
