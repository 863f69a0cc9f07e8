/*
 * Exposes the referenced button's own click event, not a copy.
 */
#include "game/binding/ButtonString.h"

namespace game {

engine::UiEvent<>* ButtonString::onClick() const {
    engine::Button* button = Get();
    return button != nullptr ? &button->onClick : nullptr;
}

} // namespace game
