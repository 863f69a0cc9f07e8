/*
 * Asks RewardBoxManager each frame whether the box is due and changes its look only when the
 * answer differs from _isShowNewReward, the look now up. A press goes through ClickReward, which
 * asks the manager again before it opens the dialog.
 */
#include "game/ui/RewardBoxEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Manager/RewardBoxManager.h"

namespace game {

QUARRION_REGISTER_COMPONENT(RewardBoxEntity)

void RewardBoxEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("titleText", titleText);
    visitor.Field("timerText", timerText);
    visitor.Field("animator", animator);
    visitor.Field("button", button);
    visitor.Field("rewardBoxDialog", rewardBoxDialog);
}

void RewardBoxEntity::Awake() {
    engine::Button* press = button.Get();
    // clickListener_ also serves as the wired flag, so a repeated Awake adds no second listener.
    if (press == nullptr || clickListener_)
        return;
    const engine::Handle<RewardBoxEntity> self = GetHandleAs<RewardBoxEntity>();
    clickListener_ = press->onClick.AddListener([self] {
        if (RewardBoxEntity* box = self.Get())
            box->ClickReward();
    });
}

void RewardBoxEntity::Launch() {
    // The opposite of what is due, so the first frame puts the right look up.
    _isShowNewReward = !RewardBoxManager::IsRewardAvailable();
}

void RewardBoxEntity::Update() {
    // If the box is due at the start, Launch leaves the flag false, the first Update calls
    // SetShow(true), and later frames change nothing until the box is no longer due.
    if (!RewardBoxManager::IsRewardAvailable()) {
        if (_isShowNewReward)
            SetShow(false);
        if (engine::Text* timer = timerText.Get())
            timer->text = RewardBoxManager::TimerText();
    } else if (!_isShowNewReward) {
        SetShow(true);
    }
}

void RewardBoxEntity::SetShow(bool value) {
    _isShowNewReward = value;
    if (engine::Text* title = titleText.Get())
        title->GetGameObject().SetActive(value);
    if (engine::Text* timer = timerText.Get())
        timer->GetGameObject().SetActive(!value);
    // The parameter is set only on an animator with a controller; the title and timer switch
    // without one too.
    if (engine::Animator* animation = animator.Get(); animation != nullptr && animation->Controller())
        animation->SetBool(kShowParameter, value);
}

RewardBoxDialog* RewardBoxEntity::Dialog() {
    // The handle keeps the last dialog found, so the scene is searched again only once that one is
    // gone.
    if (RewardBoxDialog* dialog = rewardBoxDialog.Get(); dialog != nullptr && !dialog->IsDestroying())
        return dialog;
    RewardBoxDialog* found = engine::FindFirstObjectOfType<RewardBoxDialog>(true);
    if (found != nullptr)
        rewardBoxDialog = found->GetHandleAs<RewardBoxDialog>();
    return found;
}

void RewardBoxEntity::ClickReward() {
    if (!RewardBoxManager::IsRewardAvailable())
        return;
    if (RewardBoxDialog* dialog = Dialog())
        dialog->Show();
}

} // namespace game
