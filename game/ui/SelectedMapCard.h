#pragma once
// The main menu's map card (on the lobby's "MapButton"): the map chosen in the map menu
// (MapMenuUI::Singleton()) with its preview picture and localized name, and the chosen mode's
// localized title, followed every frame. With no map chosen the preview hides and the name is
// empty. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <string_view>

namespace game {

class SelectedMapCard : public engine::Component {
public:
    engine::Handle<engine::UiImage> previewImage;
    engine::Handle<engine::Text> mapNameText;
    engine::Handle<engine::Text> modeNameText;

    // Shows the menu's current choice.
    void Refresh();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "SelectedMapCard"; }

protected:
    void LateUpdate() override { Refresh(); }
};

} // namespace game
