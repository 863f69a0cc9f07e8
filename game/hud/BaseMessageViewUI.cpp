/*
 * Builds a message feed and runs it: a root object holds a column for the lines and, beside it,
 * the template they are copied from. The view reaches both through handles and does nothing when
 * one is empty. Each message first makes room in the column, then adds a copy of the template at
 * its end. The column's child order is therefore the lines' age, and no separate list is kept.
 */
#include "game/hud/BaseMessageViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/hud/CommonMessageViewUI.h"
#include "game/hud/MessageEntry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(BaseMessageViewUI)

namespace {

// Eight lines of 42 with seven gaps of 4 take 364 units, which fits the height of 368. The 8
// matches kMaxLines, and 46 is kLineHeight plus the column's spacing, so change them together.
constexpr glm::vec2 kFeedSize{820.0f, 8.0f * 46.0f};
constexpr float kLineHeight = 42.0f;
constexpr float kFontSize = 28.0f;

} // namespace

engine::GameObject& BaseMessageViewUI::BuildFeed(engine::Transform& parent, const char* name) {
    // Left edge, below the middle: clear of the mini-map above, the touch stick below and the
    // kill feed on the right.
    engine::RectTransform& rect = engine::UiFactory::MakeRect(
        parent, name, engine::UiPlacement::At({0.0f, 0.5f}, {24.0f, -40.0f}, kFeedSize));
    // With the pivot at the top left corner the box hangs down and to the right from its anchored
    // point.
    rect.pivot = {0.0f, 1.0f};
    engine::GameObject& object = rect.GetGameObject();
    engine::Transform& root = object.GetTransform();

    engine::RectTransform& list = engine::UiFactory::MakeRect(root, "Lines", engine::UiPlacement::Fill());
    auto& column = list.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 4.0f;
    column.childAlignment = engine::TextAnchor::UpperLeft;
    // Widths are left to the lines, so the one FitToText gives a line is not overridden by the
    // column.
    column.childControlWidth = false;
    column.childControlHeight = true;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;

    // The template goes under the root and not into the column, so clearing the column in Awake
    // spares it and Lines() does not count it.
    MessageEntry::BuildTemplate(root, kFeedSize.x, kLineHeight, kFontSize);
    return object;
}

template <class T> T& BaseMessageViewUI::BuildAs(engine::Transform& parent, const char* name) {
    engine::GameObject& object = BuildFeed(parent, name);
    engine::Transform& root = object.GetTransform();
    T& view = object.AddComponent<T>();
    // The two names must stay the same as those of the objects made under BuildFeed.
    view.listViewTransform = root.Find("Lines")->GetGameObject().GetHandle();
    view.messageEntryPrefab = root.Find("MessageEntryTemplate")->GetGameObject().GetHandle();
    return view;
}

// The template's body is in this file, so a derived feed built from another file needs its
// instantiation here to link.
template CommonMessageViewUI& BaseMessageViewUI::BuildAs<CommonMessageViewUI>(engine::Transform&,
                                                                              const char*);

BaseMessageViewUI& BaseMessageViewUI::Build(engine::Transform& parent) {
    return BuildAs<BaseMessageViewUI>(parent, "MessageView");
}

void BaseMessageViewUI::DeclareFields(engine::FieldVisitor& v) {
    v.Field("listViewTransform", listViewTransform);
    v.Field("messageEntryPrefab", messageEntryPrefab);
}

void BaseMessageViewUI::Awake() {
    engine::GameObject* container = listViewTransform.Get();
    if (container == nullptr)
        return;
    engine::Transform& list = container->GetTransform();
    // Destroyed children can still be found in the column for a while, which is why Lines() tests
    // IsDestroying.
    for (std::size_t i = 0; i < list.ChildCount(); ++i)
        if (engine::Transform* child = list.GetChild(i))
            engine::Destroy(child->GetGameObject());
}

void BaseMessageViewUI::ShowMessage(const std::string& value) {
    engine::GameObject* container = listViewTransform.Get();
    engine::GameObject* original = messageEntryPrefab.Get();
    if (container == nullptr || original == nullptr)
        return;
    std::vector<MessageEntry*> lines = Lines();
    // Leaves at most kMaxLines - 1 lines before the new one: with 8 lines the oldest goes, with 7
    // none does. Adding on the left avoids an unsigned subtraction that would wrap when there are
    // few lines.
    for (std::size_t i = 0; i + kMaxLines <= lines.size(); ++i)
        engine::Destroy(lines[i]->GetGameObject());
    engine::GameObject* copy = engine::Instantiate(*original, &container->GetTransform()).Get();
    MessageEntry* line = copy != nullptr ? copy->GetComponent<MessageEntry>() : nullptr;
    if (line == nullptr)
        return;
    // Lines() skips inactive objects, so the copy is switched on whatever state the template is
    // in.
    copy->SetActive(true);
    copy->GetTransform().SetAsLastSibling();
    line->Init(value);
    // The width is taken from the template, not from the copy, so each line is fitted to the same
    // measure.
    if (const auto* shape = original->GetComponent<engine::RectTransform>())
        line->FitToText(shape->sizeDelta.x);
}

std::vector<MessageEntry*> BaseMessageViewUI::Lines() const {
    std::vector<MessageEntry*> out;
    const engine::GameObject* container = listViewTransform.Get();
    if (container == nullptr)
        return out;
    const engine::Transform& list = container->GetTransform();
    for (std::size_t i = 0; i < list.ChildCount(); ++i) {
        engine::GameObject& child = list.GetChild(i)->GetGameObject();
        // Counting a line that is already on its way out would make ShowMessage push out the wrong
        // number of lines.
        if (child.IsDestroying() || !child.ActiveSelf())
            continue;
        if (auto* line = child.GetComponent<MessageEntry>())
            out.push_back(line);
    }
    return out;
}

} // namespace game
