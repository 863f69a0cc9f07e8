#pragma once
// Names every component type that the game's templates and scenes refer to, so a program that
// builds them finds each type by name even where its own code never names the class (a static
// library leaves out what nothing refers to).

namespace game {

class SceneComponents {
public:
    static void Register();
};

} // namespace game
