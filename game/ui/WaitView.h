#pragma once
// The blocking wait overlay ("Prefabs/UI/WaitView"): a full-screen panel that catches every
// pointer, with a title, shown while a store purchase runs.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace game {

class WaitView : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Prefabs/UI/WaitView";
    static inline bool isDebug = false;

    engine::Handle<engine::Text> titleText;

    // An overlay under parent, inactive; null (logged) when the template is missing or has no WaitView.
    static WaitView* GetInstance(engine::Transform* parent);

    void SetTitleText(std::string_view key);
    void Show();
    void Close();
    void Destroy();

    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
