#pragma once
// Turns the frame's pointer events (engine/input: fingers, and the mouse as one pointer) into
// widget events. Each pointer is followed on its own, so several fingers press, drag and release
// different widgets at once. The object under a pointer is found by ray casting the canvases as
// last drawn (UiFramePass): higher sorting order first, children over parents, only graphics with
// raycastTarget, and nothing under a CanvasGroup with blocksRaycasts off.
//
// Handlers are the interfaces of PointerHandlers.h, looked up on the hit object and then its
// ancestors; only active and enabled components hear them. It also keeps the selected object
// (an input field being edited) and sends the back key (Escape) to a settable handler when no
// selected object takes it.
//
// Run by UiSubsystem once a frame; EventSystem::Current() is the running subsystem's.

#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiFramePass.h"

#include <functional>
#include <glm/vec2.hpp>
#include <unordered_map>

namespace engine {

class Component;
class GameObject;
class InputState;

class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f; // pixels a pointer moves before a drag begins

    explicit EventSystem(const UiFramePass& pass) : pass_(pass) {}

    static EventSystem* Current(); // the current UiSubsystem's, or null

    // One frame of input. `windowToScreen` scales window pixels to framebuffer pixels.
    void Process(const InputState& input, glm::vec2 windowToScreen = glm::vec2(1.0f));

    // Called when the back key (Escape) goes down and no selected object uses it. Returns the
    // previous handler, so a dialog can put it back when it closes.
    std::function<void()> SetBackHandler(std::function<void()> handler);
    const std::function<void()>& BackHandler() const { return backHandler_; }

    GameObject* Selected() const;
    // Selects an object (its ISelectHandler hears OnSelect; the previous one OnDeselect). Null clears.
    void SetSelected(GameObject* object);

    // The topmost interface object under a screen point, or null.
    GameObject* RaycastAt(glm::vec2 screenPoint) const;
    // True when the pointer (down now) went down over an interface object: touch controls that
    // share the screen with the interface ignore such pointers.
    bool IsPointerOverUi(PointerId id) const;
    bool IsPointerOverUi(glm::vec2 screenPoint) const { return RaycastAt(screenPoint) != nullptr; }
    // A pointer that is down now, or null.
    const PointerEventData* FindPointer(PointerId id) const;
    // Ends a pointer's press and drag as if it had been lifted off every widget (no click).
    void CancelPointer(PointerId id);

    // The first active and enabled component implementing I on the object or its nearest ancestor.
    template <class I> static I* FindHandler(GameObject* object, GameObject** owner = nullptr);

private:
    void PointerDown(PointerId id, glm::vec2 position);
    void PointerMoved(PointerId id, glm::vec2 position, glm::vec2 delta);
    void PointerUp(PointerId id, glm::vec2 position);
    void Scroll(glm::vec2 position, glm::vec2 scroll);
    void Hover(glm::vec2 position);
    static Component* FindHandlerComponent(GameObject* object, bool (*fits)(Component&), GameObject** owner);

    const UiFramePass& pass_;
    std::unordered_map<PointerId, PointerEventData> pointers_;
    std::function<void()> backHandler_;
    Handle<GameObject> selected_;
    Handle<GameObject> hovered_; // the object the mouse is over (its enter handler's owner)
    bool mouseSeen_ = false;     // no hover until the mouse has moved or clicked
    // For double clicks: the last click's object and time.
    Handle<GameObject> lastClickObject_;
    double lastClickTime_ = -1.0;
    int lastClickCount_ = 0;
};

template <class I> I* EventSystem::FindHandler(GameObject* object, GameObject** owner) {
    Component* c = FindHandlerComponent(
        object, [](Component& component) { return dynamic_cast<I*>(&component) != nullptr; }, owner);
    return c != nullptr ? dynamic_cast<I*>(c) : nullptr;
}

} // namespace engine
