/*
 * Reads and replaces a label's text, looking the label up afresh through Get() on each call.
 */
#include "game/binding/TextString.h"

namespace game {

std::string TextString::text() const {
    engine::Text* label = Get();
    return label != nullptr ? label->text : std::string();
}

void TextString::setText(std::string_view value) const {
    if (engine::Text* label = Get())
        label->text = std::string(value);
}

} // namespace game
