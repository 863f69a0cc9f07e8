#pragma once
// The dialog the lobby's reward box opens: the box's reward ("+75" with its currency's picture),
// a close button that hides it, and a watch button that calls ShowRewardVideo(): the game-services
// event "event_video_reward" is reported, the box is paid when it is due (RewardBoxManager::
// RewardSuccessAction, which restarts its wait) and the dialog hides.
//
// Initialize() (once, when it wakes) wires the two buttons; Show() also fills in the reward. The
// dialog is the template "Prefabs/UI/Rewards/RewardBoxDialog". Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BaseViewUI.h"

#include <string_view>

namespace game {

class RewardBoxDialog : public BaseViewUI {
public:
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> watchButton;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::UiImage> rewardIcon;

    void Initialize();
    void ShowRewardVideo();
    void Show() override;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardBoxDialog"; }

protected:
    void Awake() override { Initialize(); }

private:
    bool initialized_ = false;
};

} // namespace game
