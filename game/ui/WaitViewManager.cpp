/*
 * Keeps one overlay through the static handle _WaitView, which Show() fills and Hide() empties.
 * Both go through Current(), so an overlay that is being destroyed counts as none.
 */
#include "game/ui/WaitViewManager.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Util/CanvasUtil.h"

namespace game {

// The handle may still resolve while the view or its object is being destroyed, so both are
// checked.
WaitView* WaitViewManager::Current() {
    WaitView* view = _WaitView.Get();
    return view != nullptr && !view->IsDestroying() && !view->GetGameObject().IsDestroying() ? view : nullptr;
}

void WaitViewManager::Show() {
    engine::Transform* root = CanvasUtil::GetCanvasTransform();
    if (root == nullptr)
        return;
    if (WaitView* shown = Current()) {
        if (shown->GetTransform().GetParent() == root) {
            shown->Show();
            return;
        }
        shown->Destroy();
    }
    WaitView* view = WaitView::GetInstance(root);
    _WaitView = view != nullptr ? view->GetHandleAs<WaitView>() : engine::Handle<WaitView>{};
    if (view != nullptr)
        view->Show();
}

void WaitViewManager::Hide() {
    if (WaitView* shown = Current())
        shown->Destroy();
    _WaitView.Reset();
}

} // namespace game
