#pragma once
// One row of the quest or achievement list, as drawn: the description, the reward amount and its
// currency icon (iconList holds one picture per currency, in CurrencyType order; only the reward's
// shows), the progress fill and caption, the taken mark (completeToggle) and the collect button.
//
// The row mirrors a ProgressEntryState that its manager keeps; Show() writes only what changed, so
// the list can follow its manager every frame. Init() remembers the reward and whether it was
// taken: a taken row's button is off, an open row's button calls Take(), which hands the click to
// onTake (the manager pays and records it) and, once paid, marks the row taken. Texts that are keys stay
// localized when the language changes.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Manager/ProgressEntryState.h"
#include "game/data/Currency.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class ProgressEntry : public engine::Component {
public:
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> rewardText;
    engine::Handle<engine::Text> progressText;
    std::vector<engine::Handle<engine::UiImage>> iconList;
    engine::Handle<engine::Toggle> completeToggle;
    engine::Handle<engine::UiImage> progressImage;
    engine::Handle<engine::Button> getButton;
    // The button's picture while it can be pressed and while it cannot (unchanged when empty).
    engine::ResourceRef readySprite;
    engine::ResourceRef unavailableSprite;

    // What a click on an open row does (set by the list); true when the reward was paid.
    std::function<bool()> onTake;

    void Init(Currency reward, bool isTaken);
    // The button's click: hands it on; once paid the button goes off and the mark on.
    void Take();
    // Draws the manager's row.
    virtual void Show(const ProgressEntryState& state);

    const Currency& Reward() const { return _reward; }
    bool IsTaken() const { return _isTaken; }

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    // Puts a key's text (kept localized) or a plain text on a label, when it differs.
    static void ShowText(engine::Text* label, std::string_view text, bool isKey);

private:
    void SetInteractable(bool interactable);
    void SetTaken(bool taken);
    void ShowIcon(CurrencyData::CurrencyType type);

    Currency _reward;
    bool _isTaken = false;
    std::optional<engine::UiEvent<>::ListenerId> takeListener_;
};

} // namespace game
