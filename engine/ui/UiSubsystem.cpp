/*
 * Ties the interface to the engine and drives its frames. With a render subsystem RunFrame is
 * called from the overlay pass, without one from OnRender. RunFrame settles the screen size first,
 * then the pointer scale, then handles events, then lays out and draws, and this order matters
 * because later steps use the earlier results. Live subsystems form a chain through previous_,
 * headed by g_current.
 */
#include "engine/ui/UiSubsystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputCaret.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

namespace engine {

namespace {
UiSubsystem* g_current = nullptr;

// Keeps a type already registered under the name, so RegisterComponents can run again for every
// new subsystem.
template <class T> void Ensure(ComponentRegistry& registry, const char* name) {
    if (!registry.Contains(name))
        registry.Register<T>(name);
}
} // namespace

void UiSubsystem::RegisterComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    Ensure<RectTransform>(r, "RectTransform");
    Ensure<Canvas>(r, "Canvas");
    Ensure<CanvasScaler>(r, "CanvasScaler");
    Ensure<CanvasGroup>(r, "CanvasGroup");
    Ensure<GraphicRaycaster>(r, "GraphicRaycaster");
    Ensure<UiImage>(r, "Image");
    Ensure<RawImage>(r, "RawImage");
    Ensure<Button>(r, "Button");
    Ensure<RectMask2D>(r, "RectMask2D");
    Ensure<LayoutElement>(r, "LayoutElement");
    Ensure<HorizontalLayoutGroup>(r, "HorizontalLayoutGroup");
    Ensure<VerticalLayoutGroup>(r, "VerticalLayoutGroup");
    Ensure<GridLayoutGroup>(r, "GridLayoutGroup");
    Ensure<ContentSizeFitter>(r, "ContentSizeFitter");
    Ensure<Text>(r, "Text");
    Ensure<Toggle>(r, "Toggle");
    Ensure<ToggleGroup>(r, "ToggleGroup");
    Ensure<Slider>(r, "Slider");
    Ensure<ScrollRect>(r, "ScrollRect");
    Ensure<Scrollbar>(r, "Scrollbar");
    Ensure<InputField>(r, "InputField");
    Ensure<InputCaret>(r, "InputCaret");
    Ensure<Dropdown>(r, "Dropdown");
}

UiSubsystem::UiSubsystem(Engine& engine, RenderSubsystem* render)
    : engine_(engine), render_(render), previous_(g_current) {
    RegisterComponents();
    g_current = this;
    engine_.AddSubsystem(*this);
    // The pass captures this, so the destructor has to remove it by its id.
    if (render_ != nullptr)
        overlayId_ = render_->AddOverlayPass([this](Renderer& r) { RunFrame(&r); });
}

UiSubsystem::~UiSubsystem() {
    if (render_ != nullptr)
        render_->RemoveOverlayPass(overlayId_);
    engine_.RemoveSubsystem(*this);
    if (g_current == this) {
        g_current = previous_;
    } else {
        // Destroyed out of order: with A, B and C created in turn, deleting B links C to A.
        // Current() stays C and later falls back to A, not to a dead object.
        for (UiSubsystem* s = g_current; s != nullptr; s = s->previous_)
            if (s->previous_ == this) {
                s->previous_ = previous_;
                break;
            }
    }
}

UiSubsystem* UiSubsystem::Current() {
    return g_current;
}

void UiSubsystem::OnRender() {
    if (render_ == nullptr)
        RunFrame(nullptr);
}

void UiSubsystem::RunFrame(Renderer* renderer) {
    screen_ = fallbackScreen_;
    if (renderer != nullptr) {
        const glm::ivec2 fb = renderer->FramebufferSize();
        screen_ = {static_cast<float>(fb.x), static_cast<float>(fb.y)};
    }
    Canvas::SetScreenSize(screen_);
    // Read back so that layout and pointer scale use the size Canvas holds.
    screen_ = Canvas::ScreenSize();

    windowToScreen_ = glm::vec2(1.0f);
    const InputSubsystem* input = InputSubsystem::Current();
    if (input != nullptr) {
        const glm::ivec2 window = input->State().WindowSize();
        // An 800x600 window with a 1600x1200 framebuffer gives a scale of 2, so pointer (100, 50)
        // becomes (200, 100). A window of size 0 keeps the scale at 1 and avoids a division by
        // zero.
        if (window.x > 0 && window.y > 0)
            windowToScreen_ = screen_ / glm::vec2(window);
    }

    // Pointers hit what the player saw: the targets of the last frame drawn.
    if (!laidOut_) {
        // Before the first frame there are no targets yet; this run without a batch records them
        // for the events below.
        pass_.Run(screen_, nullptr);
        laidOut_ = true;
    }
    if (input != nullptr)
        events_.Process(input->State(), windowToScreen_);
    // Runs after the events, so changes made by their listeners show in this same frame.
    pass_.Run(screen_, &batch_);
    if (renderer != nullptr)
        renderer->DrawUi(batch_);
}

} // namespace engine
