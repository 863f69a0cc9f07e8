#pragma once
// A map row of the map menu (MapMenuUI): the map's localized name, its preview picture and the
// highlight frame shown while it is the chosen map. A press on its button selects it. A row that
// was given no map is hidden. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/MapData.h"

#include <memory>
#include <optional>
#include <string_view>

namespace game {

class MapEntry : public engine::Component {
public:
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::UiImage> previewImage;
    engine::Handle<engine::UiImage> frameImage; // the highlight
    engine::Handle<engine::Button> button;

    const std::shared_ptr<MapData>& Data() const { return data_; }

    // Shows the map (name, preview), highlight off; null: no map, the row hides.
    void Init(std::shared_ptr<MapData> map);
    // Makes this row the menu's chosen map (the previous one loses its highlight).
    void Select();
    // Highlight off.
    void UnSelect();
    bool IsHighlighted() const;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "MapEntry"; }

protected:
    void Awake() override;

private:
    friend class MapMenuUI;
    void SetHighlight(bool on);

    std::shared_ptr<MapData> data_;
    std::optional<engine::UiEvent<>::ListenerId> clickListener_;
};

} // namespace game
