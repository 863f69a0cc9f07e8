/*
 * Applies the frame-rate settings once in Initialize(), then keeps a running average of the frame
 * time in Update(). The overlay holds no timing of its own: it reads the average back through
 * FrameTimeText().
 */
#include "game/Scripts/Util/FrameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameRateSettings.h"
#include "game/Scripts/Util/FrameTimeOverlay.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(FrameManager)

void FrameManager::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("targetFrame", targetFrame);
    visitor.Field("lockFPS", lockFPS);
    visitor.Field("showFPS", showFPS);
}

void FrameManager::Initialize() {
    DontDestroyOnLoad(GetGameObject());
    if (lockFPS) {
        engine::FrameRateSettings::SetVSync(false);
        engine::FrameRateSettings::SetTargetFrameRate(targetFrame);
    }
}

void FrameManager::Update() {
    if (!showFPS)
        return;
    // Starting from 0, steady frames of 0.020 s give 0.002, then 0.0038, so the first readings are
    // low and climb towards the real value.
    _deltaTime += (engine::Time::Get().UnscaledDeltaTime() - _deltaTime) * 0.1f;
    // The handle turns false once the overlay is destroyed, so the next frame makes a new one.
    if (!_overlay)
        _overlay = FrameTimeOverlay::Create(*this).GetHandleAs<FrameTimeOverlay>();
}

std::string FrameManager::FrameTimeText() const {
    const float fps = _deltaTime > 0.0f ? 1.0f / _deltaTime : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", static_cast<double>(_deltaTime) * 1000.0,
                       static_cast<double>(fps));
}

} // namespace game
