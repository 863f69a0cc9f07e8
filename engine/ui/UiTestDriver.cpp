/*
 * Scripts input for the next polled frame and then steps the engine, so an action has been played
 * by the time its method returns. The widget forms work out the centre in window pixels and pass
 * it to ClickAt or DragAt, which know only points.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSubsystem.h"

namespace engine {

namespace {
using When = ScriptedInputSource::When;
const When kNow = When::AtFrame(0); // due in the next frame polled
} // namespace

std::optional<glm::vec2> UiTestDriver::WindowCenter(const RectTransform& widget) {
    if (!widget.GetGameObject().ActiveInHierarchy())
        return std::nullopt;
    // Pointers are scripted in window pixels: with a framebuffer twice the window's size, screen
    // point (400, 300) becomes (200, 150).
    const glm::vec2 centre = widget.ScreenCenter();
    if (const UiSubsystem* ui = UiSubsystem::Current())
        return ui->ScreenToWindow(centre);
    return centre;
}

void UiTestDriver::ClickAt(glm::vec2 windowPoint, int finger) {
    script_.PointerDown(kNow, finger, windowPoint);
    // A frame between down and up lets the press be processed before the release is scripted.
    driver_.RunFrames(1);
    script_.PointerUp(kNow, finger);
    driver_.RunFrames(1);
}

bool UiTestDriver::Click(const RectTransform& widget, int finger) {
    const auto centre = WindowCenter(widget);
    if (!centre) {
        log::Warning("ui", "cannot click '{}': it is not active", widget.GetGameObject().GetName());
        return false;
    }
    ClickAt(*centre, finger);
    // True says that the click was played, not that this widget received it.
    return true;
}

bool UiTestDriver::Click(std::string_view objectPath, int finger) {
    GameObject* object = FindGameObject(objectPath);
    const RectTransform* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
        log::Warning("ui", "cannot click '{}': no such interface object", objectPath);
        return false;
    }
    return Click(*rect, finger);
}

void UiTestDriver::DragAt(glm::vec2 from, glm::vec2 to, int frames, int finger) {
    script_.Drag(kNow, finger, from, to, frames);
    // Steps two frames more than the movement takes: 8 for the default 6.
    driver_.RunFrames(frames + 2);
}

bool UiTestDriver::Drag(const RectTransform& widget, glm::vec2 offset, int frames, int finger) {
    const auto centre = WindowCenter(widget);
    // Unlike Click, this logs nothing for an inactive widget; only the result tells.
    if (!centre)
        return false;
    DragAt(*centre, *centre + offset, frames, finger);
    return true;
}

void UiTestDriver::Type(std::string text) {
    script_.TypeText(kNow, std::move(text));
    driver_.RunFrames(1);
}

void UiTestDriver::TapKey(Key key) {
    script_.TapKey(kNow, key);
    driver_.RunFrames(1);
}

void UiTestDriver::Wheel(glm::vec2 windowPoint, glm::vec2 scroll) {
    // The pointer is moved to the point before the wheel turns; both are due in the same frame.
    script_.MoveMouseTo(kNow, windowPoint);
    script_.ScrollWheel(kNow, scroll);
    driver_.RunFrames(1);
}

} // namespace engine
