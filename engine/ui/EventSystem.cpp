/*
 * Turns a frame of input into calls on interface handlers. Process serves the selected object and
 * the back key first, then the pointer events in order, then the wheel and the mouse hover. A
 * pressed pointer has an entry in pointers_ from its down to its up or cancel, recording who took
 * the press and who would take a drag. Handlers can destroy objects, move the selection or cancel
 * the pointer, so objects are kept as handles and state is looked up again between calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSubsystem.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {
// Longest gap between two clicks on one object for the second to raise the click count.
constexpr double kDoubleClickSeconds = 0.3;
} // namespace

EventSystem* EventSystem::Current() {
    UiSubsystem* ui = UiSubsystem::Current();
    return ui != nullptr ? &ui->Events() : nullptr;
}

// Searches an object's components in order before moving to its parent. An object being destroyed
// is skipped, but its ancestors are still searched. On a miss, owner is set to null, overwriting
// what an earlier lookup left there.
Component* EventSystem::FindHandlerComponent(GameObject* object, bool (*fits)(Component&),
                                             GameObject** owner) {
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->GetParent()) {
        GameObject& o = t->GetGameObject();
        if (o.IsDestroying())
            continue;
        for (const auto& c : o.Components())
            if (!c->IsDestroying() && c->IsActiveAndEnabled() && fits(*c)) {
                if (owner != nullptr)
                    *owner = &o;
                return c.get();
            }
    }
    if (owner != nullptr)
        *owner = nullptr;
    return nullptr;
}

std::function<void()> EventSystem::SetBackHandler(std::function<void()> handler) {
    std::function<void()> previous = std::move(backHandler_);
    backHandler_ = std::move(handler);
    return previous;
}

// An inactive object is hidden from callers but stays remembered, so it counts as selected again
// once reactivated.
GameObject* EventSystem::Selected() const {
    GameObject* o = selected_.Get();
    return o != nullptr && o->ActiveInHierarchy() ? o : nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* current = selected_.Get();
    if (current == object)
        return;
    // The new selection is stored before either callback, so a handler that asks for the selection
    // sees the new one.
    selected_ = object != nullptr ? object->GetHandle() : Handle<GameObject>();
    if (current != nullptr)
        if (auto* h = FindHandler<ISelectHandler>(current))
            h->OnDeselect();
    // OnDeselect may have selected something else or destroyed this object; OnSelect is then
    // skipped.
    if (object != nullptr && selected_.Get() == object)
        if (auto* h = FindHandler<ISelectHandler>(object))
            h->OnSelect();
}

GameObject* EventSystem::RaycastAt(glm::vec2 screenPoint) const {
    return pass_.Raycast(screenPoint).Get();
}

bool EventSystem::IsPointerOverUi(PointerId id) const {
    const PointerEventData* p = FindPointer(id);
    return p != nullptr && p->hovered.Get() != nullptr;
}

const PointerEventData* EventSystem::FindPointer(PointerId id) const {
    const auto it = pointers_.find(id);
    return it != pointers_.end() ? &it->second : nullptr;
}

void EventSystem::Process(const InputState& input, glm::vec2 windowToScreen) {
    // The selected object reads the keyboard first; it may take the back key.
    GameObject* selectedAtStart = Selected();
    if (selectedAtStart != nullptr)
        if (auto* h = FindHandler<IUpdateSelectedHandler>(selectedAtStart))
            h->OnUpdateSelected();
    // The selection is the one read before OnUpdateSelected ran. If Escape made that object give
    // up its selection, the same key press must not also go back.
    if (input.GetKeyDown(Key::Escape) && selectedAtStart == nullptr && backHandler_) {
        const std::function<void()> back = backHandler_; // it may set another handler
        back();
    }

    for (const PointerEvent& e : input.PointerEvents()) {
        const glm::vec2 position = e.position * windowToScreen;
        switch (e.phase) {
        case PointerPhase::Down:
            PointerDown(e.id, position);
            break;
        case PointerPhase::Moved:
        case PointerPhase::Stationary:
            PointerMoved(e.id, position, e.delta * windowToScreen);
            break;
        case PointerPhase::Up:
            PointerUp(e.id, position);
            break;
        }
    }
    if (input.MouseWheel() != glm::vec2(0.0f))
        Scroll(input.MousePosition() * windowToScreen, input.MouseWheel());
    mouseSeen_ = mouseSeen_ || input.MouseDelta() != glm::vec2(0.0f) ||
                 input.GetMouseButton(MouseButton::Left) || input.GetMouseButtonUp(MouseButton::Left);
    if (mouseSeen_)
        Hover(input.MousePosition() * windowToScreen);
}

// Compares the owners of enter handlers, not the objects hit. Moving from a button to a label
// inside it finds the same owner and raises nothing.
void EventSystem::Hover(glm::vec2 position) {
    GameObject* owner = nullptr;
    FindHandler<IPointerEnterHandler>(RaycastAt(position), &owner);
    GameObject* previous = hovered_.Get();
    if (owner == previous)
        return;
    PointerEventData p;
    p.pointerId = kMousePointerId;
    p.position = position;
    hovered_ = owner != nullptr ? owner->GetHandle() : Handle<GameObject>();
    if (previous != nullptr)
        if (auto* exit = FindHandler<IPointerExitHandler>(previous))
            exit->OnPointerExit(p);
    // The exit handler may have destroyed the new object or changed the hover, so it is checked
    // again before entering.
    if (owner != nullptr && hovered_.Get() == owner)
        if (auto* enter = FindHandler<IPointerEnterHandler>(owner))
            enter->OnPointerEnter(p);
}

void EventSystem::PointerDown(PointerId id, glm::vec2 position) {
    if (pointers_.contains(id))
        CancelPointer(id); // a down without an up: start afresh
    PointerEventData& p = pointers_[id];
    p.pointerId = id;
    p.position = p.pressPosition = position;
    p.eligibleForClick = true;
    GameObject* hit = RaycastAt(position);
    p.hovered = hit != nullptr ? hit->GetHandle() : Handle<GameObject>();

    // Selection follows presses: pressing elsewhere ends an input field's editing.
    GameObject* selectable = nullptr;
    FindHandler<ISelectHandler>(hit, &selectable);
    // A press on nothing selectable passes null here and clears the selection.
    SetSelected(selectable);

    GameObject* owner = nullptr;
    // A down handler anywhere up the chain takes the press ahead of a click-only object. PointerUp
    // later clicks only if the click handler's owner is the object stored as pressed.
    if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
        p.pressed = owner->GetHandle();
        h->OnPointerDown(p);
    } else if (FindHandler<IPointerClickHandler>(hit, &owner) != nullptr) {
        p.pressed = owner->GetHandle();
    }
    // The reference p dies with its map entry, so the entry is looked up again after the handler
    // and p is not used below.
    if (pointers_.find(id) == pointers_.end())
        return; // the handler cancelled it
    if (FindHandler<IDragHandler>(hit, &owner) != nullptr)
        pointers_[id].dragged = owner->GetHandle();
}

// Moves of a pointer that is not down, such as the mouse with no button held, are ignored.
void EventSystem::PointerMoved(PointerId id, glm::vec2 position, glm::vec2 delta) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    PointerEventData& p = it->second;
    p.position = position;
    p.delta = delta;
    if (GameObject* hit = RaycastAt(position))
        p.hovered = hit->GetHandle();
    else
        p.hovered.Reset();
    GameObject* dragObject = p.dragged.Get();
    if (dragObject == nullptr)
        return;
    if (!p.dragging) {
        auto* drag = FindHandler<IDragHandler>(dragObject);
        const bool atOnce = drag != nullptr && drag->DragStartsAtOnce();
        // The distance is measured from the press point, not summed over moves. From (100, 100),
        // reaching (106, 107) is about 9.2 pixels and waits; (106, 108) is exactly 10 and starts
        // the drag.
        if (!atOnce && glm::length(position - p.pressPosition) < kDragThreshold)
            return;
        p.dragging = true;
        p.eligibleForClick = false; // a drag is never a click
        // A drag taken by another object than the pressed one (a list under its row) ends the press.
        if (GameObject* pressed = p.pressed.Get(); pressed != nullptr && pressed != dragObject) {
            // Cleared before the call, so that lifting or cancelling the pointer later does not
            // send a second OnPointerUp.
            p.pressed.Reset();
            if (auto* up = FindHandler<IPointerUpHandler>(pressed))
                up->OnPointerUp(p);
            if (pointers_.find(id) == pointers_.end())
                return; // the handler cancelled the pointer
        }
        if (auto* begin = FindHandler<IBeginDragHandler>(p.dragged.Get()))
            begin->OnBeginDrag(p);
    }
    // OnBeginDrag may cancel the pointer or destroy the dragged object. The map is tested first
    // because p may be read only while its entry exists. If both remain, the first OnDrag follows
    // within the same move.
    if (pointers_.find(id) == pointers_.end() || p.dragged.Get() == nullptr)
        return;
    if (auto* drag = FindHandler<IDragHandler>(p.dragged.Get()))
        drag->OnDrag(p);
}

// The entry is gone before any handler runs, so FindPointer no longer reports this pointer as
// down. Handlers hear the release first, then a click, then the end of a drag.
void EventSystem::PointerUp(PointerId id, glm::vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    PointerEventData p = it->second; // handlers may start new presses of this pointer
    pointers_.erase(it);
    p.position = position;
    GameObject* hit = RaycastAt(position);
    p.hovered = hit != nullptr ? hit->GetHandle() : Handle<GameObject>();

    if (GameObject* pressed = p.pressed.Get()) {
        if (auto* up = FindHandler<IPointerUpHandler>(pressed))
            up->OnPointerUp(p);
        GameObject* clickOwner = nullptr;
        auto* click = FindHandler<IPointerClickHandler>(hit, &clickOwner);
        // The release must land on the object that was pressed. Its handle is read again because
        // OnPointerUp may have destroyed it.
        if (click != nullptr && p.eligibleForClick && clickOwner == p.pressed.Get()) {
            const double now = Time::Get().UnscaledTime();
            // Each gap runs from the previous click: clicks on one object at 1.0, 1.2 and 1.4
            // seconds count 1, 2 and 3, and one at 1.8 starts again at 1.
            if (lastClickObject_ == p.pressed && now - lastClickTime_ <= kDoubleClickSeconds)
                ++lastClickCount_;
            else
                lastClickCount_ = 1;
            lastClickObject_ = p.pressed;
            lastClickTime_ = now;
            p.clickCount = lastClickCount_;
            click->OnPointerClick(p);
        }
    }
    if (p.dragging)
        if (GameObject* dragObject = p.dragged.Get())
            if (auto* end = FindHandler<IEndDragHandler>(dragObject))
                end->OnEndDrag(p);
}

// Copying and erasing first means a handler that cancels the same pointer again finds nothing, so
// the calls cannot recurse. An unknown id is ignored.
void EventSystem::CancelPointer(PointerId id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end())
        return;
    PointerEventData p = it->second;
    pointers_.erase(it);
    p.eligibleForClick = false;
    if (GameObject* pressed = p.pressed.Get())
        if (auto* up = FindHandler<IPointerUpHandler>(pressed))
            up->OnPointerUp(p);
    if (p.dragging)
        if (GameObject* dragObject = p.dragged.Get())
            if (auto* end = FindHandler<IEndDragHandler>(dragObject))
                end->OnEndDrag(p);
}

void EventSystem::Scroll(glm::vec2 position, glm::vec2 scroll) {
    GameObject* hit = RaycastAt(position);
    if (auto* h = FindHandler<IScrollHandler>(hit)) {
        PointerEventData p;
        p.pointerId = kMousePointerId;
        p.position = position;
        p.scrollDelta = scroll;
        // A handler was found, so hit cannot be null here.
        p.hovered = hit->GetHandle();
        h->OnScroll(p);
    }
}

} // namespace engine
