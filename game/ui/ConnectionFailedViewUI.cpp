/*
 * Shows why a connection failed and offers a way back. Show fills in the cause and opens the view;
 * Awake wires the reconnect and close buttons. Reconnecting first checks that the host can be
 * reached, then hides the view and runs the shared action.
 */
#include "game/ui/ConnectionFailedViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/NetworkReachability.h"
#include "game/session/FusionManager.h"
#include "game/ui/LocalizedText.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ConnectionFailedViewUI)

void ConnectionFailedViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("recconectButton", recconectButton);
    visitor.Field("errorDescriptionText", errorDescriptionText);
    visitor.Field("closeButton", closeButton);
}

void ConnectionFailedViewUI::Awake() {
    if (initialized_)
        return;
    initialized_ = true;
    // The listeners hold a handle, not a raw pointer, so a click after the view is gone finds null
    // and does nothing.
    const engine::Handle<ConnectionFailedViewUI> self = GetHandleAs<ConnectionFailedViewUI>();
    if (engine::Button* button = recconectButton.Get())
        button->onClick.AddListener([self] {
            if (ConnectionFailedViewUI* view = self.Get())
                view->OnClickRecconectButton();
        });
    if (engine::Button* button = closeButton.Get())
        button->onClick.AddListener([self] {
            if (ConnectionFailedViewUI* view = self.Get())
                view->Hide();
        });
}

void ConnectionFailedViewUI::Show(std::string_view cause) {
    if (engine::Text* text = errorDescriptionText.Get()) {
        LocalizedText::Show(*text, cause);
        if (cause.empty())
            text->text.clear(); // no cause: no stale one either
    }
    // Runs after the text is set, so onShow listeners find the new cause in place.
    BaseViewUI::Show();
}

bool ConnectionFailedViewUI::IsNetworkReachable() {
    const SessionEndpoint& endpoint = FusionManager::Endpoint();
    if (endpoint.hub != nullptr)
        return true;
    return engine::NetworkReachability::CanReach(endpoint.address);
}

void ConnectionFailedViewUI::OnClickRecconectButton() {
    if (!IsNetworkReachable())
        return;
    Hide();
    // The action may be unset, and calling an empty std::function throws; in that case the view
    // just hides.
    if (reconnectAction)
        reconnectAction();
}

} // namespace game
