#pragma once
// Registers the offers' component types (manager, view, and the localized label the template uses)
// by name, so their scene objects and template load in programs that refer to none of them in code.

namespace game {

class OffersUiComponents {
public:
    static void Register();
};

} // namespace game
