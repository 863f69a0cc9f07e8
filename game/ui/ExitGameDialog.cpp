/*
 * Connects the quit confirmation's two buttons once and asks the current engine to quit when the
 * exit button is clicked.
 */
#include "game/ui/ExitGameDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ExitGameDialog)

void ExitGameDialog::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("exitButton", exitButton);
    visitor.Field("cancelButton", cancelButton);
}

void ExitGameDialog::Awake() {
    if (initialized_)
        return;
    initialized_ = true;
    // The listeners hold a handle instead of this, so a click that outlives the dialog finds null
    // and does nothing.
    const engine::Handle<ExitGameDialog> self = GetHandleAs<ExitGameDialog>();
    if (engine::Button* button = exitButton.Get())
        button->onClick.AddListener([self] {
            if (ExitGameDialog* dialog = self.Get())
                dialog->ExitGame();
        });
    if (engine::Button* button = cancelButton.Get())
        button->onClick.AddListener([self] {
            if (ExitGameDialog* dialog = self.Get())
                dialog->Hide();
        });
}

void ExitGameDialog::ExitGame() {
    // With no current engine the click has no effect.
    if (engine::Engine::HasCurrent())
        engine::Engine::Current().Quit();
}

} // namespace game
