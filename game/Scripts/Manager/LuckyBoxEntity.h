#pragma once
// The lobby's lucky box object: while the free box is waiting it shows the countdown
// "{0:00}:{1:00}:{2:00}" (hours, minutes, seconds of the free lucky box timer), once the free box
// is due it shows its title instead; its animator gets the boolean "Show" (true when due). A press
// on it (`button`) opens the lucky box view (LuckyBoxManager::OnClickLuckyBox). Launch() (from
// LuckyBoxManager) primes the look for the first frame and enables it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Animator;
class Button;
class Text;
} // namespace engine

namespace game {

class LuckyBoxEntity : public engine::Component {
public:
    static constexpr std::string_view kShowParameter = "Show";

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> timerText;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Button> button;

    void Launch();
    void SetShow(bool value);
    bool IsShown() const { return _isShowNewReward; }
    // The countdown shown while the free box waits.
    static std::string TimerText();

    void Start() override;
    void Update() override;
    void DeclareFields(engine::FieldVisitor& visitor) override;

private:
    bool _isShowNewReward = false;
    bool _isClickWired = false;
};

} // namespace game
