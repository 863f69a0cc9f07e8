#pragma once
// Registers the lobby's small views' component types (and the localized label their templates
// use) by name, so their templates under "Prefabs/UI/Lobby/" load in programs that refer to none
// of them in code.

namespace game {

class LobbyUiComponents {
public:
    static void Register();
};

} // namespace game
