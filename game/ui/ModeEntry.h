#pragma once
// A mode row of the map menu (MapMenuUI): the mode's localized title and icon and a toggle that is
// on while it is the chosen mode. Turning the toggle on selects the mode. A disabled mode's row is
// not interactable and its interactableGraphics are drawn at alpha 0.5 (1 otherwise, colours kept).
// A row that was given no mode is hidden. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/data/ModeData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class ModeEntry : public engine::Component {
public:
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::UiImage> iconImage;
    engine::Handle<engine::Toggle> toggle;
    std::vector<engine::Handle<engine::Graphic>> interactableGraphics;

    const std::shared_ptr<ModeData>& Data() const { return _data; }

    // Shows the mode (title, icon); null: no mode, the row hides.
    void Init(std::shared_ptr<ModeData> mode);
    void SetInteractable(bool value);
    bool IsInteractable() const;
    // Makes this row the menu's chosen mode (see MapMenuUI::SelectMode).
    void Select();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "ModeEntry"; }

protected:
    void Awake() override;

private:
    std::shared_ptr<ModeData> _data;
    std::optional<engine::UiEvent<bool>::ListenerId> toggleListener_;
};

} // namespace game
