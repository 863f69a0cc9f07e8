#pragma once
// Registers the lucky box's component types (manager, view, lobby object, and the localized label
// the templates use) by name, so its scene objects and templates load in programs that refer to
// none of them in code.

namespace game {

class LuckyBoxUiComponents {
public:
    static void Register();
};

} // namespace game
