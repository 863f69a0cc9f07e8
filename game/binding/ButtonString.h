#pragma once
// A named reference to a button, with its click event.
//
//   m_quitButton.LoadByName();
//   if (auto* click = m_quitButton.onClick()) click->AddListener([this] { Quit(); });

#include "engine/ui/Button.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class ButtonString : public NamedComponentReference<engine::Button> {
public:
    using NamedComponentReference::NamedComponentReference;

    // The button's click event; null while the reference is unset.
    engine::UiEvent<>* onClick() const;
};

} // namespace game
