#include "apps/quarrion/HeadlessScript.h"

#include "engine/input/ScriptedInputSource.h"

namespace quarrion {

void AddHeadlessWalk(engine::ScriptedInputSource& script, double from, double seconds, int variant) {
    using engine::Key;
    using When = engine::ScriptedInputSource::When;
    const float turn = variant % 2 == 0 ? 160.0f : -160.0f; // mouse pixels: about 24 degrees
    for (double t = from + 0.5; t < from + seconds; t += 4.0) {
        script.HoldKey(When::AtTime(t), Key::W, 1.6)
            .TapKey(When::AtTime(t + 0.8), Key::Space)
            .MoveMouse(When::AtTime(t + 1.7), {turn, 0.0f})
            .HoldKey(When::AtTime(t + 2.0), variant % 2 == 0 ? Key::D : Key::A, 0.8)
            .HoldKey(When::AtTime(t + 3.0), Key::W, 0.6)
            .MoveMouse(When::AtTime(t + 3.7), {-turn * 0.5f, 0.0f});
    }
}

} // namespace quarrion
