/*
 * Fills the dialog from RewardBoxManager each time it is shown and routes its two buttons, one to
 * Hide and one to ShowRewardVideo. The manager holds the reward and decides whether it is due; the
 * dialog keeps neither.
 */
#include "game/ui/RewardBoxDialog.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Manager/GooglePlayGameManager.h"
#include "game/Scripts/Manager/RewardBoxManager.h"
#include "game/data/GooglePlayGamesID.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(RewardBoxDialog)

void RewardBoxDialog::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("closeButton", closeButton);
    visitor.Field("watchButton", watchButton);
    visitor.Field("rewardText", rewardText);
    visitor.Field("rewardIcon", rewardIcon);
}

void RewardBoxDialog::Initialize() {
    if (initialized_)
        return;
    // Awake and every Show come through here. The flag keeps the buttons from getting a second
    // listener, which would run ShowRewardVideo twice for one press.
    initialized_ = true;
    const engine::Handle<RewardBoxDialog> self = GetHandleAs<RewardBoxDialog>();
    if (engine::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (RewardBoxDialog* dialog = self.Get())
                dialog->Hide();
        });
    if (engine::Button* watch = watchButton.Get())
        watch->onClick.AddListener([self] {
            if (RewardBoxDialog* dialog = self.Get())
                dialog->ShowRewardVideo();
        });
}

void RewardBoxDialog::Show() {
    BaseViewUI::Show();
    Initialize();
    const RewardBoxManager* box = RewardBoxManager::Instance();
    // Without a manager the dialog still opens, with its text and icon left as they were.
    if (box == nullptr)
        return;
    if (engine::Text* text = rewardText.Get())
        text->text = fmt::format("+{}", box->reward.amount);
    if (engine::UiImage* icon = rewardIcon.Get())
        icon->sprite = CurrencyManager::GetCurrencyIcon(box->reward.type);
}

void RewardBoxDialog::ShowRewardVideo() {
    GooglePlayGameManager::SendEvent(GooglePlayGamesID::Instance().event_video_reward);
    // Only a box that is due pays: a second call before the wait is over pays nothing.
    if (RewardBoxManager* box = RewardBoxManager::Instance();
        box != nullptr && RewardBoxManager::IsRewardAvailable())
        box->RewardSuccessAction();
    // Hides in either case, whether the box paid or not.
    Hide();
}

} // namespace game
