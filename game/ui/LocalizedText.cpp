/*
 * Keeps a label's text in step with a localization key. Show finds or adds the component on the
 * label's object and hands it the key; SetKey, Awake and the language-change handler all end in
 * Refresh, which does the lookup.
 */
#include "game/ui/LocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LocalizedText)

LocalizedText& LocalizedText::Show(engine::Text& label, std::string_view key) {
    engine::GameObject& object = label.GetGameObject();
    LocalizedText* localized = object.GetComponent<LocalizedText>();
    // Reusing the component means a second Show on the same label replaces the key, instead of
    // leaving two components writing different texts to it.
    if (localized == nullptr)
        localized = &object.AddComponent<LocalizedText>();
    // The label is set before the key, because SetKey writes to it at once.
    localized->text = label.GetHandleAs<engine::Text>();
    localized->SetKey(key);
    return *localized;
}

void LocalizedText::SetKey(std::string_view key) {
    LocalizationKey = std::string(key);
    Refresh();
}

engine::Text* LocalizedText::Label() const {
    // A label that is being destroyed counts as gone, and the Text on this object takes over.
    if (engine::Text* label = text.Get(); label != nullptr && !label->IsDestroying())
        return label;
    return GetGameObject().GetComponent<engine::Text>();
}

void LocalizedText::Refresh() {
    if (LocalizationKey.empty())
        return;
    if (engine::Text* label = Label())
        label->text = LocalizationManager::Localize(LocalizationKey);
}

void LocalizedText::Awake() {
    Refresh();
    const engine::Handle<LocalizedText> self = GetHandleAs<LocalizedText>();
    handler_ = LocalizationManager::AddLocalizationChangedHandler([self] {
        if (LocalizedText* live = self.Get())
            live->Refresh();
    });
}

void LocalizedText::OnDestroy() {
    if (handler_)
        LocalizationManager::RemoveLocalizationChangedHandler(*handler_);
    handler_.reset();
}

void LocalizedText::DeclareFields(engine::FieldVisitor& v) {
    v.Field("LocalizationKey", LocalizationKey);
    v.Field("text", text);
}

} // namespace game
