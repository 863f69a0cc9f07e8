#pragma once
// Base of the menus and views: Show() activates the view's object and raises onShow, Hide()
// deactivates it and raises onHide; IsVisible() is whether it is active in the scene.

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace game {

class BaseViewUI : public engine::Component {
public:
    engine::UiEvent<> onShow;
    engine::UiEvent<> onHide;

    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;
};

} // namespace game
