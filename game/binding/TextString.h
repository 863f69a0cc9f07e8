#pragma once
// A named reference to a text label, with its text.

#include "engine/ui/Text.h"
#include "game/binding/NamedComponentReference.h"

#include <string>
#include <string_view>

namespace game {

class TextString : public NamedComponentReference<engine::Text> {
public:
    using NamedComponentReference::NamedComponentReference;

    // Empty while the reference is unset; setting an unset reference does nothing.
    std::string text() const;
    void setText(std::string_view value) const;
};

} // namespace game
