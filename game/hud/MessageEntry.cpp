/*
 * Makes and runs one line of a message feed. BuildTemplate assembles an inactive pattern object: a
 * band with a layout element, a label and this component. Init starts a line by setting its text
 * and its countdown, and Update counts down until it destroys the object. FitToText measures the
 * text the label holds at that moment, so it belongs after Init.
 */
#include "game/hud/MessageEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/hud/FeedbackStyle.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(MessageEntry)

namespace {

constexpr float kMargin = 14.0f; // from each end of the band to the text

} // namespace

MessageEntry& MessageEntry::BuildTemplate(engine::Transform& parent, float width, float height,
                                          float fontSize) {
    engine::UiImage& band = FeedbackStyle::Picture(
        parent, "MessageEntryTemplate", FeedbackStyle::kPanel,
        engine::UiPlacement::At({0.0f, 0.0f}, {0.0f, 0.0f}, {width, height}), FeedbackStyle::kFeedBackground);
    engine::GameObject& object = band.GetGameObject();
    auto& element = object.AddComponent<engine::LayoutElement>();
    element.preferredHeight = height;
    element.preferredWidth = width;
    engine::Text& text =
        FeedbackStyle::Label(object.GetTransform(), "Text", "", engine::UiPlacement::Fill(), fontSize,
                             FeedbackStyle::kText, engine::TextAnchor::MiddleLeft, false);
    // The label fills the band, so a negative size delta insets it: -28 units in total, 14 at each
    // end.
    if (auto* rect = text.GetGameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta = {-2.0f * kMargin, 0.0f};
    MessageEntry& entry = object.AddComponent<MessageEntry>();
    entry.messageText = text.GetHandleAs<engine::Text>();
    object.SetActive(false);
    return entry;
}

void MessageEntry::DeclareFields(engine::FieldVisitor& v) {
    v.Field("messageText", messageText);
    v.Field("lifeTime", lifeTime);
}

void MessageEntry::Init(const std::string& value) {
    if (engine::Text* text = messageText.Get())
        text->text = value;
    // Calling Init again on a running line starts its full time over.
    _remaining = lifeTime;
    _started = true;
}

void MessageEntry::Init(const std::string& value, float life) {
    // Stored in the field, so a later Init without a life uses this value too.
    lifeTime = life;
    Init(value);
}

void MessageEntry::FitToText(float maxWidth) {
    engine::Text* text = messageText.Get();
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (text == nullptr || rect == nullptr)
        return;
    // A text 100 wide gives 100 + 28 + 4 = 132; with maxWidth 300, a text 290 wide would give 322
    // and is cut to 300.
    const float width = std::min(maxWidth, text->PreferredSize(maxWidth).x + kMargin * 2.0f + 4.0f);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    // Kept equal to the rectangle's width, or a layout reading the element would still see the
    // template's width.
    if (auto* element = GetGameObject().GetComponent<engine::LayoutElement>())
        element->preferredWidth = width;
}

void MessageEntry::Update() {
    // A line that was not started, such as the template, does not age.
    if (!_started)
        return;
    _remaining -= engine::Time::Get().DeltaTime();
    if (_remaining <= 0.0f) {
        // Cleared first, so a further Update before the object is gone does not destroy it again.
        _started = false;
        engine::Destroy(GetGameObject());
    }
}

} // namespace game
