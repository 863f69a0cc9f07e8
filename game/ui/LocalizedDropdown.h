#pragma once
// Fills a dropdown's option texts with the localized texts of LocalizationKeys (option i gets
// key i; the dropdown needs at least as many options as keys: missing options are added), and
// again whenever the language changes.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "game/Scripts/Localization/LocalizationManager.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class LocalizedDropdown : public engine::Component {
public:
    std::vector<std::string> LocalizationKeys;

    void Refresh();

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<LocalizationManager::HandlerId> handler_;
};

} // namespace game
