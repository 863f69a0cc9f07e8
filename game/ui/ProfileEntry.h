#pragma once
// A row of the statistics page (ProfileMenuUI): its caption and a counter on one label. `prefix`
// is the caption's translation key; UpdateText(value) shows the caption's text, one blank and the
// value in decimal ("Kills: 42"); without a prefix, the value alone. OnActionEvent() is the row's
// refresh notification, made on first use; the page connects it to the counter the row shows.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class ProfileEntry : public engine::Component {
public:
    std::string prefix;
    engine::Handle<engine::Text> _text;

    engine::UiEvent<>& OnActionEvent();
    void UpdateText(int32_t value);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ProfileEntry"; }

private:
    std::unique_ptr<engine::UiEvent<>> _onActionEvent;
};

} // namespace game
