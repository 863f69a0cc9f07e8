#pragma once
// The connection failure view: why the last join failed or the room was lost, and a reconnect
// button. Show(cause) shows the view with `cause`, a translation key (e.g.
// "connectionFailedRoomFull"), localized (a text that is no key shows as it is).
//
// The reconnect button does something only while the machine reports network reachability for
// where rooms are hosted (FusionManager::Endpoint()): a hub inside this process always counts; a
// session server on a loopback address counts while the loopback interface is up (so a server
// running on this machine does); any other address needs a network interface other than loopback
// that is up (engine::NetworkReachability). Then it hides the view and runs reconnectAction, which
// the lobby sets to restart itself. Without reachability it does nothing; the close button hides
// the view, so the player is never held behind it. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseViewUI.h"

#include <functional>
#include <string_view>

namespace game {

class ConnectionFailedViewUI : public BaseViewUI {
public:
    // Restarts the lobby; set by the lobby.
    static inline std::function<void()> reconnectAction;

    engine::Handle<engine::Button> recconectButton;
    engine::Handle<engine::Text> errorDescriptionText;
    engine::Handle<engine::Button> closeButton;

    void Show(std::string_view cause);
    void OnClickRecconectButton();
    // Whether the host of the game's rooms can be reached (see above).
    static bool IsNetworkReachable();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ConnectionFailedViewUI"; }

protected:
    void Awake() override;

private:
    using BaseViewUI::Show;
    bool initialized_ = false;
};

} // namespace game
