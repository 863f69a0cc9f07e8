/*
 * Connects two buttons and the Escape key to leaving the match or closing the dialog. Start wires
 * the buttons once, OnEnable notes the frame of each showing, and Update reads that frame before
 * it accepts Escape.
 */
#include "game/hud/ExitMatchDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/session/RoomSceneManager.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ExitMatchDialog)

void ExitMatchDialog::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("exitButton", exitButton);
    visitor.Field("cancelButton", cancelButton);
}

void ExitMatchDialog::Start() {
    if (m_wired)
        return;
    m_wired = true;
    // The listeners hold a handle, so a click after the dialog is destroyed does nothing.
    auto self = GetHandleAs<ExitMatchDialog>();
    if (engine::Button* exit = exitButton.Get())
        exit->onClick.AddListener([self] {
            if (ExitMatchDialog* dialog = self.Get())
                dialog->ExitGame();
        });
    if (engine::Button* cancel = cancelButton.Get())
        cancel->onClick.AddListener([self] {
            if (ExitMatchDialog* dialog = self.Get())
                dialog->Hide();
        });
}

void ExitMatchDialog::OnEnable() {
    m_shownFrame = engine::Time::Get().FrameCount();
}

void ExitMatchDialog::Update() {
    // A key press counts for its whole frame, so the Escape that opened the dialog would otherwise
    // close it at once.
    if (engine::Time::Get().FrameCount() != m_shownFrame && engine::Input::GetKeyDown(engine::Key::Escape))
        Hide();
}

void ExitMatchDialog::ExitGame() {
    if (RoomSceneManager* room = RoomSceneManager::Instance())
        room->ExitMatch();
}

} // namespace game
