#pragma once
// The frame-rate lock and the smoothed frame time. Lives for the whole run.
//
// On creation, with lockFPS, vertical synchronisation goes off and the platform's target frame
// rate becomes targetFrame (engine::FrameRateSettings, which the app binds to the realtime
// driver's frame cap). With showFPS, every frame moves the smoothed frame time a tenth of the way
// towards the frame's unscaled time and the frame-time overlay (FrameTimeOverlay) shows it.

#include "engine/core/Handle.h"
#include "game/Scripts/Util/FrameTimeOverlay.h"
#include "game/Scripts/Util/Singleton.h"

#include <string>

namespace game {

class FrameManager : public Singleton<FrameManager> {
public:
    int targetFrame = 60;
    bool lockFPS = true;
    bool showFPS = true;

    void DeclareFields(engine::FieldVisitor& visitor) override;

    // Smoothed frame time in seconds (0 until the first frame).
    float DeltaTime() const { return _deltaTime; }
    // "16.7 ms (60 fps)"; "0.0 ms (0 fps)" before the first frame.
    std::string FrameTimeText() const;
    // The label showing it (made on the first frame with showFPS), or null.
    FrameTimeOverlay* Overlay() const { return _overlay.Get(); }

protected:
    void Initialize() override;
    void Update() override;

private:
    float _deltaTime = 0.0f;
    engine::Handle<FrameTimeOverlay> _overlay;
};

} // namespace game
