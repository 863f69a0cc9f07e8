#pragma once
// Plays the interface as a player would, for tests: presses and releases a finger (or the mouse)
// at a widget's centre through the ScriptedInputSource and steps the headless engine, so the
// event system, the widgets and their listeners all run as in the game.
//
//   ScriptedInputSource* script = ...; // the InputSubsystem's source
//   UiTestDriver player(driver, *script);
//   player.RunFrames(1);                       // lay the screen out once
//   EXPECT_TRUE(player.Click("Canvas/Menu/Play"));
//   player.Drag(*slider, {200, 0});            // from its centre, 200 window pixels right
//   player.Type("Player");  player.TapKey(Key::Return);

#include "engine/core/HeadlessDriver.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInputSource.h"

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RectTransform;

class UiTestDriver {
public:
    UiTestDriver(HeadlessDriver& driver, ScriptedInputSource& script) : driver_(driver), script_(script) {}

    // The widget's centre in window pixels (what pointers report), or none when it is not on screen.
    static std::optional<glm::vec2> WindowCenter(const RectTransform& widget);

    // Down at the centre, one frame, up, one frame. False when the widget is not there or not active.
    bool Click(const RectTransform& widget, int finger = 0);
    // By object path ("Canvas/Panel/OK", as FindGameObject takes it).
    bool Click(std::string_view objectPath, int finger = 0);
    void ClickAt(glm::vec2 windowPoint, int finger = 0);

    // Down at the centre, moved by `offset` (window pixels) over `frames` frames, up.
    bool Drag(const RectTransform& widget, glm::vec2 offset, int frames = 6, int finger = 0);
    void DragAt(glm::vec2 from, glm::vec2 to, int frames = 6, int finger = 0);

    void Type(std::string text);
    void TapKey(Key key);
    void Wheel(glm::vec2 windowPoint, glm::vec2 scroll);

    void RunFrames(int frames) { driver_.RunFrames(frames); }
    ScriptedInputSource& Script() { return script_; }

private:
    HeadlessDriver& driver_;
    ScriptedInputSource& script_;
};

} // namespace engine
