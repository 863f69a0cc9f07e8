#pragma once
// Shows or hides the object of any component, without notifications.

namespace engine {
class Component;
}

namespace game {

class BaseViewExtend {
public:
    static void Show(engine::Component& view);
    static void Hide(engine::Component& view);
};

} // namespace game
