#pragma once
// The reward box standing in the lobby. While the box is available it shows its available look
// (the title, e.g. "Free Reward"); while it waits it shows the time left as "HH:MM:SS". A press on
// it (ClickReward, bound to `button`) opens the reward box dialog when the box is available.
//
// Launch() (the lobby's start; also run when the object starts) primes the look so the first frame
// puts the right one up. Every frame: a box that is not available switches to the waiting look and
// writes the remaining time; an available one switches to the available look. SetShow(value)
// shows the title when value, the timer when not, and sets the animator's bool "Show" when the
// object has an animator. The dialog is `rewardBoxDialog`, or the scene's RewardBoxDialog. The
// object is the template "Prefabs/UI/Rewards/RewardBox". Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardBoxDialog.h"

#include <optional>
#include <string_view>

namespace game {

class RewardBoxEntity : public engine::Component {
public:
    static constexpr std::string_view kShowParameter = "Show";

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> timerText;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Button> button;
    engine::Handle<RewardBoxDialog> rewardBoxDialog;

    void Launch();
    void ClickReward();
    void SetShow(bool value);
    // Whether the available look is up.
    bool IsShown() const { return _isShowNewReward; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardBoxEntity"; }

protected:
    void Awake() override;
    void Start() override { Launch(); }
    void Update() override;

private:
    RewardBoxDialog* Dialog();

    bool _isShowNewReward = false;
    std::optional<engine::UiEvent<>::ListenerId> clickListener_;
};

} // namespace game
