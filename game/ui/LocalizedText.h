#pragma once
// Fills a text label with the localized text of LocalizationKey, and again whenever the language
// changes. The label is `text`, or the Text on the same object. An empty key leaves the label as
// it is. Code that shows a key on a label goes through Show(), which keeps the label localized:
//
//   LocalizedText::Show(*titleLabel, "Are you sure?");

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Localization/LocalizationManager.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class LocalizedText : public engine::Component {
public:
    std::string LocalizationKey;
    engine::Handle<engine::Text> text;

    // Shows the key's text on the label now and after every language change.
    static LocalizedText& Show(engine::Text& label, std::string_view key);

    void SetKey(std::string_view key);
    // Looks the key up again.
    void Refresh();

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Text* Label() const;
    std::optional<LocalizationManager::HandlerId> handler_;
};

} // namespace game
