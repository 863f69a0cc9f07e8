/*
 * Runs the interface without a window: a null renderer stands in for the screen and a scripted
 * source for the player's fingers and keys. The constructor hands both to their subsystems and
 * keeps raw pointers to them, so that a test can later change the screen size or queue input. The
 * interface is built on the render subsystem, and the test driver plays its gestures through the
 * same headless driver and script that tests may also use directly. The static helpers take no
 * scene and build objects through CreateGameObject.
 */
#pragma once
// A headless engine with the null renderer, a scripted player and the interface running: what
// every interface test starts from. Helpers make canvases and rectangles in a few words.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSubsystem.h"
#include "engine/ui/UiTestDriver.h"

#include <memory>

namespace engine::testing {

class UiTestScene {
public:
    explicit UiTestScene(glm::ivec2 screen = {1280, 720}) {
        auto renderer = std::make_unique<NullRenderer>(screen);
        // Taken before the move, which leaves the local unique_ptr empty; the renderer itself
        // stays at the same address.
        nullRenderer = renderer.get();
        render = std::make_unique<RenderSubsystem>(engine, std::move(renderer));
        auto source = std::make_unique<ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<InputSubsystem>(std::move(source));
        input->Attach(engine);
        ui = std::make_unique<UiSubsystem>(engine, render.get());
        player = std::make_unique<UiTestDriver>(driver, *script);
    }
    // The interface goes first because it was given a raw pointer to the render subsystem.
    ~UiTestScene() {
        ui.reset();
        input.reset();
        render.reset();
    }

    void Resize(glm::ivec2 screen) { nullRenderer->SetFramebufferSize(screen); }

    static GameObject& MakeCanvas(const char* name, int sortingOrder = 0, glm::vec2 reference = {0, 0},
                                  float match = 0.5f) {
        GameObject& go = *CreateGameObject(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>().sortingOrder = sortingOrder;
        // With the default reference of zero the canvas gets no scaler, and match has no effect.
        if (reference.x > 0) {
            auto& scaler = go.AddComponent<CanvasScaler>();
            scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = reference;
            scaler.matchWidthOrHeight = match;
        }
        return go;
    }
    // A rectangle with fixed anchors: `anchor` for both, `pivot`, `position` and `size`.
    static RectTransform& MakeRect(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                                   glm::vec2 position, glm::vec2 size) {
        GameObject& go = *CreateGameObject(name, &parent.GetTransform());
        auto& rt = go.AddComponent<RectTransform>();
        // Both anchors at one point keep the rectangle from stretching with its parent, so
        // sizeDelta is its whole size.
        rt.anchorMin = rt.anchorMax = anchor;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    static UiImage& MakePanel(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size,
                              glm::vec4 colour = glm::vec4(1)) {
        // Anchor and pivot in the middle make the position the offset from the parent's centre to
        // the panel's centre.
        RectTransform& rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        auto& image = rt.GetGameObject().AddComponent<UiImage>();
        image.color = colour;
        return image;
    }

    // Declared first and so destroyed last: the driver and the subsystems below are built on it.
    Engine engine;
    HeadlessDriver driver{engine};
    // Not owned; the render subsystem holds the renderer.
    NullRenderer* nullRenderer = nullptr;
    std::unique_ptr<RenderSubsystem> render;
    // Not owned; valid only while the input subsystem lives.
    ScriptedInputSource* script = nullptr;
    std::unique_ptr<InputSubsystem> input;
    std::unique_ptr<UiSubsystem> ui;
    std::unique_ptr<UiTestDriver> player;
};

} // namespace engine::testing
