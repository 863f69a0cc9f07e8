/*
 * Connects the nick field and the share and rate buttons to the stored nick, the log and the store
 * page. Awake adds the button listeners; Start adds the field's listener and then puts the stored
 * nick in through SetPlayerNick, the same path typed text takes. The white space test decodes the
 * text's first UTF-8 code point itself.
 */
#include "game/ui/MainMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/Scripts/Manager/LinksManager.h"
#include "game/Scripts/Manager/PlayerManager.h"

#include <cstdint>

namespace game {

QUARRION_REGISTER_COMPONENT(MainMenuUI)

namespace {

// The first code point of UTF-8 text; U+FFFD for a malformed start, 0 for empty text.
char32_t FirstCodePoint(std::string_view text) {
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return lead;
    // The lead byte's high bits give the length, its low bits the first part of the value, and
    // each later byte adds six bits: E3 80 80 starts with 3 and ends as 0x3000, which counts as
    // white space.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text would otherwise make the loop read past it.
    if (text.size() < static_cast<std::size_t>(length))
        return 0xFFFD;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        value = (value << 6) | (next & 0x3F);
    }
    return value;
}

} // namespace

void MainMenuUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("nickField", nickField);
    visitor.Field("skinText", skinText);
    visitor.Field("shareButton", shareButton);
    visitor.Field("rateButton", rateButton);
}

bool MainMenuUI::StartsWithWhiteSpace(std::string_view text) {
    // Empty text gives 0 and malformed text U+FFFD; neither is in the ranges below, so both count
    // as not white space.
    const char32_t c = FirstCodePoint(text);
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void MainMenuUI::Awake() {
    const engine::Handle<MainMenuUI> self = GetHandleAs<MainMenuUI>();
    if (engine::Button* button = shareButton.Get())
        button->onClick.AddListener([self] {
            if (MainMenuUI* menu = self.Get())
                menu->ShareApp();
        });
    if (engine::Button* button = rateButton.Get())
        button->onClick.AddListener([self] {
            if (MainMenuUI* menu = self.Get())
                menu->RateApp();
        });
}

void MainMenuUI::Start() {
    const std::string nick = PlayerManager::GetNick();
    engine::InputField* field = nickField.Get();
    // The flag keeps a repeated Start from adding the listener twice.
    if (field != nullptr && !listening_) {
        listening_ = true;
        const engine::Handle<MainMenuUI> self = GetHandleAs<MainMenuUI>();
        field->onValueChanged.AddListener([self](const std::string& name) {
            if (MainMenuUI* menu = self.Get())
                menu->SetPlayerNick(name);
        });
    }
    if (!nick.empty())
        SetPlayerNick(nick);
}

void MainMenuUI::SetPlayerNick(std::string playerName) {
    if (StartsWithWhiteSpace(playerName))
        playerName.clear();
    if (!playerName.empty())
        PlayerManager::SetNick(playerName);
    // Written without notifying, because a notification would call SetPlayerNick again from inside
    // itself.
    if (engine::InputField* field = nickField.Get(); field != nullptr && field->text != playerName)
        field->SetTextWithoutNotify(playerName);
}

void MainMenuUI::RateApp() {
    LinksManager::OpenStorePage();
}

void MainMenuUI::ShareApp() {
    engine::log::Info("MainMenuUI", "ShareApp() sharing is not available on this platform yet");
}

} // namespace game
