#pragma once
// What one row of the quest or achievement list shows and does: title and description (localization
// keys), the reward ("{0}" with the amount) and its currency icon, the progress fill (0 to 1), the
// progress caption ("3/5", or the key "Completed!" when progressIsKey), the taken mark and the
// button. The managers build and update these; the views draw them. Click() is the button: it
// does nothing while the button is not interactable.

#include "game/data/CurrencyData.h"

#include <functional>
#include <string>

namespace game {

struct ProgressEntryState {
    std::string titleKey;
    std::string descriptionKey;
    std::string rewardText;
    CurrencyData::CurrencyType iconType = CurrencyData::CurrencyType::GOLD;
    float progress = 0.0f;
    std::string progressText;
    bool progressIsKey = false;
    bool toggle = false;
    bool interactable = false;
    std::function<void()> onClick;

    void SetProgressText(std::string text, bool isKey) {
        progressText = std::move(text);
        progressIsKey = isKey;
    }
    void Click() {
        if (interactable && onClick) {
            const std::function<void()> action = onClick;
            action();
        }
    }
};

} // namespace game
