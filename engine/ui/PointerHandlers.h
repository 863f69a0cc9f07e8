#pragma once
// What a component implements to hear pointers. The event system calls the first component that
// implements the interface on the object under the pointer, or on the nearest ancestor that has one
// (so a label inside a button lets the button hear the click). Any component may implement them:
//
//   class Joystick : public Component, public IPointerDownHandler, public IDragHandler,
//                    public IPointerUpHandler { ... };
//
// Order for one pointer: down → (begin drag → drag… → end drag) → up → click (only when released
// over the object that took the down, and never after a drag). Drags begin once the pointer has
// moved 10 pixels from where it went down, unless the drag handler asks to start at once; a drag
// taken by an ancestor (a list under its row) sends the pressed object its up at once.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Sent to the object that took the down, wherever the pointer is lifted.
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
    // True: drag events begin with the first movement, without the 10-pixel threshold (sliders).
    virtual bool DragStartsAtOnce() const { return false; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

// The mouse coming over an object and leaving it (touch has no hover). Sent to the nearest object
// in the hit's chain that implements them.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // The mouse wheel over the object (scrollDelta set).
    virtual void OnScroll(PointerEventData& event) = 0;
};

// Focus for keyboard entry (input fields): the event system keeps one selected object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

// Called once a frame on the selected object (keyboard entry of an input field), before pointers.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

} // namespace engine
