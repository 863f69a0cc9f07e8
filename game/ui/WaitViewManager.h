#pragma once
// Shows and hides the one wait overlay, under the interface root (CanvasUtil). Show() without a
// root does nothing. A second Show() before Hide() shows the overlay already there again (or,
// when the root has changed, replaces it), so there is never more than one and Hide() always
// takes it away. Hide() without an overlay does nothing.

#include "engine/core/Handle.h"
#include "game/ui/WaitView.h"

namespace game {

class WaitViewManager {
public:
    static void Show();
    static void Hide();
    // The overlay shown now, or null.
    static WaitView* Current();

private:
    static inline engine::Handle<WaitView> _WaitView;
};

} // namespace game
