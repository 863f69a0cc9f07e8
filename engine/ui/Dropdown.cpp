/*
 * Keeps a chosen index within the options and builds, on demand, a separate canvas with one button
 * per option. A click leads to Show, which creates the list; an item's listener then hides it and
 * sets the value. The handle list_ decides whether the list counts as open. The list's listeners
 * hold a handle to the dropdown instead of a pointer, so they do nothing once it is gone.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kListSortingAbove = 1000; // the list draws over every canvas of ordinary menus
} // namespace

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

// The value is stored and the caption refreshed before listeners run, so they read the new state.
// With three options, asking for 7 selects 2; if 2 was already chosen, nobody is notified.
void Dropdown::Set(int v, bool notify) {
    const int count = static_cast<int>(options.size());
    // With no options the upper bound would be -1, below the lower one, which clamp does not
    // allow; the value is then 0.
    v = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    const bool changed = v != value;
    value = v;
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Invoke(value);
}

// The value stays as it is, but an index that had no option may now have one: the first text added
// to an empty dropdown shows at once.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t});
    RefreshShownValue();
}

// Resets the value to 0 without invoking onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        // Both fields are public and can be written directly, so the index may be out of range
        // here; the caption is then blank.
        const bool valid = value >= 0 && value < static_cast<int>(options.size());
        caption->text = valid ? options[static_cast<std::size_t>(value)].text : std::string();
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty())
        return;
    const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    const Canvas* rootCanvas = own != nullptr ? own->RootCanvas() : nullptr;
    if (own == nullptr || rootCanvas == nullptr)
        return;

    // A canvas of its own, scaled as the dropdown's, so its units are the same.
    GameObject& listCanvas = *CreateGameObject(GetGameObject().GetName() + " List");
    listCanvas.AddComponent<RectTransform>();
    listCanvas.AddComponent<Canvas>().sortingOrder = rootCanvas->sortingOrder + kListSortingAbove;
    // The list is placed with coordinates taken from the dropdown's canvas, so both canvases must
    // scale alike, including whether the scaler is enabled.
    if (const CanvasScaler* scaler = rootCanvas->GetGameObject().GetComponent<CanvasScaler>()) {
        auto& copy = listCanvas.AddComponent<CanvasScaler>();
        copy.uiScaleMode = scaler->uiScaleMode;
        copy.scaleFactor = scaler->scaleFactor;
        copy.referenceResolution = scaler->referenceResolution;
        copy.matchWidthOrHeight = scaler->matchWidthOrHeight;
        copy.SetEnabled(scaler->IsEnabled());
    }
    list_ = listCanvas.GetHandle();
    const Handle<Dropdown> self = GetHandleAs<Dropdown>();

    // A press anywhere outside the list closes it.
    UiImage& blocker =
        UiFactory::MakePanel(listCanvas.GetTransform(), "Blocker", UiPlacement::Fill(), glm::vec4(0.0f));
    blocker.GetGameObject().AddComponent<Button>().onClick.AddListener([self] {
        if (Dropdown* d = self.Get())
            d->Hide();
    });

    const UiRect at = own->CanvasRect();
    // The inner max keeps the clamp bounds in order when maxVisibleItems is zero or negative. Ten
    // options with the defaults give 6 rows, 384 units high.
    const int shown = std::clamp(static_cast<int>(options.size()), 1, std::max(1, maxVisibleItems));
    const float height = static_cast<float>(shown) * itemHeight;
    // Y grows upwards. The list goes below if it fits there, and also if it fits on neither side.
    // With the dropdown's bottom edge at 300 and a height of 384, it goes above unless its top
    // edge plus 384 exceeds the canvas height.
    const bool below =
        at.Min().y - height >= 0.0f || at.Max().y + height > listCanvas.GetComponent<Canvas>()->Size().y;
    UiPlacement place;
    place.anchorMin = place.anchorMax = {0.0f, 0.0f};
    // Below, the list's top left corner meets the dropdown's bottom left; above, its bottom left
    // corner meets the dropdown's top left.
    place.pivot = below ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
    place.position = below ? at.Min() : glm::vec2(at.Min().x, at.Max().y);
    place.size = {at.size.x, height};
    const bool scrolls = static_cast<int>(options.size()) > shown;
    ScrollRect& scroll = UiFactory::MakeScrollView(listCanvas.GetTransform(), "List", place, 0.0f,
                                                   scrolls ? itemHeight * 0.3f : 0.0f);
    scroll.GetGameObject().GetComponent<UiImage>()->color = listColor;
    Transform& content = scroll.content->GetTransform();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == value;
        Button& item = UiFactory::MakeButton(content, "Item " + std::to_string(i) + ": " + options[i].text,
                                             options[i].text, UiPlacement::Center({0, itemHeight}),
                                             chosen ? chosenItemColor : itemColor);
        item.GetGameObject().AddComponent<LayoutElement>().preferredHeight = itemHeight;
        if (Text* label = item.GetGameObject().GetComponentInChildren<Text>()) {
            label->alignment = TextAnchor::MiddleLeft;
            label->fontSize = itemFontSize;
            label->color = itemTextColor;
            label->wrap = false;
        }
        const int index = static_cast<int>(i);
        item.onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Hiding first means the list is already closed when onValueChanged runs, so a
                // listener may open it again without this click closing it.
                d->Hide();
                d->SetValue(index);
            }
        });
    }
}

// Does nothing harmful when no list is open. The reset makes IsExpanded false right away, whenever
// the destruction takes effect.
void Dropdown::Hide() {
    if (GameObject* list = list_.Get())
        Destroy(*list);
    list_.Reset();
}

// The list is an object of its own, not a child of the dropdown, so it has to be closed
// explicitly.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

// Refreshing each frame shows direct changes to options or value that went through no setter.
void Dropdown::LateUpdate() {
    RefreshShownValue();
    Selectable::LateUpdate();
}

void Dropdown::DeclareFields(FieldVisitor& v) {
    Selectable::DeclareFields(v);
    v.Field("options", options);
    v.Field("value", value);
    v.Field("captionText", captionText);
    v.Field("itemHeight", itemHeight);
    v.Field("maxVisibleItems", maxVisibleItems);
    v.Field("itemFontSize", itemFontSize);
}

QUARRION_REGISTER_COMPONENT(Dropdown)

} // namespace engine
