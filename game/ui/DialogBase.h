#pragma once
// The component at the root of a dialog template ("Prefabs/UI/Dialog"): the parts a builder fills.
// `content` is the layout box holding title, description and the buttons' container; `panel` is
// the frame drawn behind it; `background` dims the screen behind the dialog. The button templates
// are resources instantiated into buttonsContainer, one per button.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class DialogBase : public engine::Component {
public:
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::RectTransform> buttonsContainer;
    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::UiImage> background;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::RectTransform> content;
    engine::ResourceRef positiveButtonPrefab;
    engine::ResourceRef negativeButtonPrefab;
    engine::ResourceRef neutralButtonPreab;

    // Destroys the dialog (at the end of the frame). After the first call the dialog counts as
    // closing and its buttons ignore further clicks, so no action runs twice.
    void Dismiss();
    bool IsClosing() const { return closing_; }

    void DeclareFields(engine::FieldVisitor& v) override;

private:
    bool closing_ = false;
};

} // namespace game
