/*
 * Copies the localized text of each key into the dropdown option with the same index, once on
 * Awake and again from a language-change handler that lives until OnDestroy.
 */
#include "game/ui/LocalizedDropdown.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LocalizedDropdown)

void LocalizedDropdown::Refresh() {
    auto* dropdown = GetGameObject().GetComponent<engine::Dropdown>();
    if (dropdown == nullptr)
        return;
    // The list only grows: with three keys and five options, options 3 and 4 keep their own texts.
    if (dropdown->options.size() < LocalizationKeys.size())
        dropdown->options.resize(LocalizationKeys.size());
    for (std::size_t i = 0; i < LocalizationKeys.size(); ++i)
        dropdown->options[i].text = LocalizationManager::Localize(LocalizationKeys[i]);
    // The caption shows the selected option's text, which may just have changed.
    dropdown->RefreshShownValue();
}

void LocalizedDropdown::Awake() {
    Refresh();
    const engine::Handle<LocalizedDropdown> self = GetHandleAs<LocalizedDropdown>();
    handler_ = LocalizationManager::AddLocalizationChangedHandler([self] {
        if (LocalizedDropdown* live = self.Get())
            live->Refresh();
    });
}

void LocalizedDropdown::OnDestroy() {
    // The handler is empty if Awake never ran.
    if (handler_)
        LocalizationManager::RemoveLocalizationChangedHandler(*handler_);
    handler_.reset();
}

void LocalizedDropdown::DeclareFields(engine::FieldVisitor& v) {
    v.Field("LocalizationKeys", LocalizationKeys);
}

} // namespace game
