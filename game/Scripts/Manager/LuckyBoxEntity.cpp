/*
 * Switches the lucky box between its reward-ready look and its countdown. Update asks the timer
 * every frame and calls SetShow only when the answer differs from the state on display, while the
 * countdown text is rewritten on every waiting frame. Clicks are passed to LuckyBoxManager.
 */
#include "game/Scripts/Manager/LuckyBoxEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Manager/LuckyBoxManager.h"
#include "game/Scripts/Manager/TimeManager.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(LuckyBoxEntity)

void LuckyBoxEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("timerText", timerText);
    visitor.Field("animator", animator);
    visitor.Field("button", button);
}

void LuckyBoxEntity::Start() {
    // The flag keeps a repeated Start from adding a second listener, which would report each click
    // twice.
    if (_isClickWired)
        return;
    _isClickWired = true;
    if (engine::Button* press = button.Get())
        press->onClick.AddListener([] {
            // Looked up at the click, so the listener keeps no pointer to a manager that may be
            // gone.
            if (LuckyBoxManager* box = LuckyBoxManager::Instance())
                box->OnClickLuckyBox();
        });
}

void LuckyBoxEntity::Launch() {
    // Deliberately the opposite of the real state: the next Update sees a difference and calls
    // SetShow, which brings title, timer and animator into line whatever they showed before.
    _isShowNewReward = !TimeManager::LuckyBox::IsNewRewardAvailable();
    GetGameObject().SetActive(true);
    SetEnabled(true);
}

void LuckyBoxEntity::Update() {
    if (!TimeManager::LuckyBox::IsNewRewardAvailable()) {
        if (_isShowNewReward)
            SetShow(false);
        if (engine::Text* timer = timerText.Get())
            timer->text = TimerText();
    } else if (!_isShowNewReward) {
        SetShow(true);
    }
}

void LuckyBoxEntity::SetShow(bool value) {
    _isShowNewReward = value;
    if (engine::Text* title = titleText.Get())
        title->GetGameObject().SetActive(value);
    if (engine::Text* timer = timerText.Get())
        timer->GetGameObject().SetActive(!value);
    if (engine::Animator* boxAnimator = animator.Get())
        boxAnimator->SetBool(kShowParameter, value);
}

std::string LuckyBoxEntity::TimerText() {
    const TimeSpan left = TimeManager::LuckyBox::GetCurrentTimeDifference();
    // Each part is padded to two digits, so 1 hour, 5 minutes and 9 seconds read "01:05:09".
    return fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
}

} // namespace game
