#pragma once
// Registers the reward views' component types (and the localized label their templates use) by
// name, so their templates load in programs that refer to none of them in code.

namespace game {

class RewardsUiComponents {
public:
    static void Register();
};

} // namespace game
