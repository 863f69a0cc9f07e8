#pragma once
// The lobby's main menu: the nick field and the share and rate buttons (the rest of the menu's
// buttons are the lobby's, wired by name).
//
// Nick field: when the menu starts it reads the nick (a guest nick is made when there is none),
// listens to the field's changes (SetPlayerNick) and puts the nick in. SetPlayerNick(name): a name
// whose first character is white space becomes empty; a name that is not empty is stored as the
// nick; the field then shows the name. So a nick never begins with white space: typing a blank first
// empties the field and keeps the stored nick.
//
// RateApp() opens the game's store page (LinksManager). ShareApp(): sharing is not available on
// this platform yet; it writes that to the log and does nothing else. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

class MainMenuUI : public engine::Component {
public:
    engine::Handle<engine::InputField> nickField;
    engine::Handle<engine::Text> skinText; // not filled by code
    engine::Handle<engine::Button> shareButton;
    engine::Handle<engine::Button> rateButton;

    void SetPlayerNick(std::string playerName);
    void RateApp();
    void ShareApp();

    // Whether the text's first character is white space (Unicode's blanks and line breaks).
    static bool StartsWithWhiteSpace(std::string_view text);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "MainMenuUI"; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool listening_ = false;
};

} // namespace game
