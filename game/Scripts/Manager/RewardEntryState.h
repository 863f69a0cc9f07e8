#pragma once
// What one row of the rewards view shows and does: the caption (a localization key with one
// number: "{0} Day", "{0} Min"), the reward text ("+100"), which currency icon is shown, whether
// the row is marked taken and whether its button can be pressed. The reward managers build and
// update these; the view draws them. Click() is the button: it does nothing while the button is
// not interactable.

#include "game/data/CurrencyData.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

struct RewardEntryState {
    std::string timeKey;
    int32_t timeValue = 0;
    std::string rewardText;
    CurrencyData::CurrencyType iconType = CurrencyData::CurrencyType::GOLD;
    bool toggle = false;
    bool interactable = false;
    std::function<void()> onClick;

    void Click() {
        if (interactable && onClick) {
            // The action may rebuild the list this row lives in: run a copy.
            const std::function<void()> action = onClick;
            action();
        }
    }
};

} // namespace game
