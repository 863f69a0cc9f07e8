/*
 * Runs a feed of short text lines that fade in, sit in stacked slots for a while and fade out.
 * ShowMessage either passes a text straight to Show, which copies the line template, or queues it
 * for Update to show later. Lines on screen are in dataList; Retire moves one to _leaving, where
 * Update fades it and destroys it. _freeIndex is the next slot to hand out, so SortFreeIndex has
 * to run after a Retire to close the gap and count again. Update drives all the timing, while the
 * Build functions create the objects and slot positions the rest depends on.
 */
#include "game/hud/PrivateMessageViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/hud/BattleMessageViewUI.h"
#include "game/hud/MessageEntry.h"

#include <algorithm>
#include <limits>

namespace game {

QUARRION_REGISTER_COMPONENT(PrivateMessageViewUI)

namespace {

constexpr int kSlots = 3;
constexpr glm::vec2 kLineSize{720.0f, 50.0f};
// Sizes the container only: three slots make it 168 high. The distance between lines is worked out
// in BuildStacked as line height plus 6, here 50 + 6 = 56, so the two have to be changed together.
constexpr float kSlotStep = 56.0f;

} // namespace

template <class T>
T& PrivateMessageViewUI::BuildStacked(engine::Transform& parent, const char* name,
                                      const engine::UiPlacement& place, glm::vec2 anchor, int slots,
                                      glm::vec2 lineSize, float fontSize, engine::TextAnchor alignment) {
    engine::RectTransform& rect = engine::UiFactory::MakeRect(parent, name, place);
    engine::GameObject& object = rect.GetGameObject();
    engine::Transform& root = object.GetTransform();
    engine::RectTransform& entries =
        engine::UiFactory::MakeRect(root, "Entries", engine::UiPlacement::Fill());

    // The template hangs under the root, not under Entries, because Clear destroys every child of
    // Entries and the template has to outlive that.
    MessageEntry& line = MessageEntry::BuildTemplate(root, lineSize.x, lineSize.y, fontSize);
    engine::GameObject& template_ = line.GetGameObject();
    // SetAlpha fades a line through this group and does nothing on a line without one, so the
    // copies need it from the template.
    template_.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    if (auto* lineRect = template_.GetComponent<engine::RectTransform>()) {
        // With both anchors and the pivot on one point, anchoredPosition is a plain offset from
        // that point of the container, which is what the slot positions below are.
        lineRect->anchorMin = lineRect->anchorMax = lineRect->pivot = anchor;
        lineRect->anchoredPosition = {0.0f, 0.0f};
    }
    if (engine::Text* text = line.messageText.Get())
        text->alignment = alignment;

    T& view = object.AddComponent<T>();
    view.entriesContainer = entries.GetGameObject().GetHandle();
    view.listViewTransform = view.entriesContainer;
    view.messageEntryPrefab = template_.GetHandle();
    const float step = lineSize.y + 6.0f;
    for (int i = 0; i < slots; ++i)
        view.placeholders.push_back({0.0f, -static_cast<float>(i) * step});
    return view;
}

// The template's body is in this .cpp, so code elsewhere that builds a BattleMessageViewUI can
// link only if that version is instantiated here. The version for this class comes from its use in
// Build.
template BattleMessageViewUI&
PrivateMessageViewUI::BuildStacked<BattleMessageViewUI>(engine::Transform&, const char*,
                                                        const engine::UiPlacement&, glm::vec2, int, glm::vec2,
                                                        float, engine::TextAnchor);

PrivateMessageViewUI& PrivateMessageViewUI::Build(engine::Transform& parent) {
    // Top centre, below the clock: the player's own news, where the eyes already are.
    const engine::UiPlacement place =
        engine::UiPlacement::At({0.5f, 1.0f}, {0.0f, -170.0f}, {kLineSize.x, kSlots * kSlotStep});
    return BuildStacked<PrivateMessageViewUI>(parent, "PrivateMessageView", place, {0.5f, 1.0f}, kSlots,
                                              kLineSize, 32.0f, engine::TextAnchor::MiddleCenter);
}

void PrivateMessageViewUI::DeclareFields(engine::FieldVisitor& v) {
    BaseMessageViewUI::DeclareFields(v);
    v.Field("entriesContainer", entriesContainer);
    v.Field("placeholders", placeholders);
    v.Field("_speed", _speed);
    v.Field("_showTime", _showTime);
    v.Field("_messageQueueTime", _messageQueueTime);
    v.Field("_disposeTime", _disposeTime);
}

// In a burst of five texts on an empty feed, the first three take slots 0 to 2 and the other two
// wait in messageQueue until Update lets them in one at a time.
void PrivateMessageViewUI::ShowMessage(const std::string& value) {
    // Texts already waiting go first, so the feed keeps the order things happened in.
    if (_freeIndex < kShownAtOnce && messageQueue.empty())
        Show(value);
    else
        messageQueue.push_back(value);
}

glm::vec2 PrivateMessageViewUI::Slot(int index) const {
    // Without this check, last would be -1 and the clamp below would get an upper bound under its
    // lower one.
    if (placeholders.empty())
        return glm::vec2(0.0f);
    // A message pushed in past the last slot waits there until the slots are compacted.
    const int last = static_cast<int>(placeholders.size()) - 1;
    return placeholders[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

void PrivateMessageViewUI::Show(const std::string& value) {
    engine::GameObject* container = entriesContainer.Get();
    engine::GameObject* original = messageEntryPrefab.Get();
    // A text that arrives while the feed lacks any of these is dropped with a warning, not queued
    // again.
    if (container == nullptr || original == nullptr || placeholders.empty()) {
        engine::log::Warning("hud", "PrivateMessageViewUI: Show() no container, template or slots");
        return;
    }
    engine::GameObject* line = engine::Instantiate(*original, &container->GetTransform()).Get();
    if (line == nullptr)
        return;
    line->SetActive(true);
    engine::Text* text = line->GetComponentInChildren<engine::Text>(true);
    if (text != nullptr)
        text->text = value;
    if (auto* entry = line->GetComponent<MessageEntry>())
        if (const auto* shape = original->GetComponent<engine::RectTransform>())
            entry->FitToText(shape->sizeDelta.x);

    const int slots = static_cast<int>(placeholders.size());
    Data data;
    data.messageTr = line->GetHandle();
    data.text = text != nullptr ? text->GetHandleAs<engine::Text>() : engine::Handle<engine::Text>();
    data.time = _showTime;
    data.fadeIn = _messageQueueTime;
    // A free slot is taken in order. When none is left the line gets the index one past the end,
    // which marks it as the one that pushes the oldest out below.
    if (_freeIndex < slots) {
        data.targetIndex = _freeIndex;
        ++_freeIndex;
    } else {
        data.targetIndex = slots;
    }
    // The line starts right at its slot, so it glides only when a later SortFreeIndex gives it a
    // lower one.
    if (auto* rect = line->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = Slot(data.targetIndex);
    // Starts invisible; Update raises the alpha as fadeIn runs down.
    SetAlpha(*line, 0.0f);
    dataList.push_back(data);

    // With three slots full, the new line has target 3 and is drawn at slot 2. The line at target
    // 0 is retired, and SortFreeIndex turns targets 1, 2, 3 into 0, 1, 2. The new line has to be
    // in dataList before that, or it would keep its target past the end.
    if (data.targetIndex == slots) {
        const auto oldest =
            std::find_if(dataList.begin(), dataList.end(), [](const Data& d) { return d.targetIndex == 0; });
        if (oldest != dataList.end())
            Retire(static_cast<std::size_t>(oldest - dataList.begin()));
        SortFreeIndex();
    }
}

// Takes the message out of dataList at once, so its slot can be reused while the line is still
// fading. Positions after index shift down by one, and targets stay as they were until
// SortFreeIndex runs.
void PrivateMessageViewUI::Retire(std::size_t index) {
    if (index >= dataList.size())
        return;
    Outgoing leaving;
    leaving.object = dataList[index].messageTr;
    leaving.remaining = _disposeTime;
    dataList.erase(dataList.begin() + static_cast<std::ptrdiff_t>(index));
    if (leaving.object)
        _leaving.push_back(leaving);
}

void PrivateMessageViewUI::SortFreeIndex() {
    _freeIndex = 0;
    for (std::size_t n = 0; n < dataList.size(); ++n) {
        const bool taken = std::any_of(dataList.begin(), dataList.end(),
                                       [this](const Data& d) { return d.targetIndex == _freeIndex; });
        if (!taken) {
            // Picking the nearest target above the gap keeps the lines in their order on screen.
            // With targets 1 and 2 left, slot 0 goes to the first and slot 1 to the second, and
            // _freeIndex ends at 2.
            Data* next = nullptr;
            for (Data& d : dataList)
                if (d.targetIndex > _freeIndex && (next == nullptr || d.targetIndex < next->targetIndex))
                    next = &d;
            if (next != nullptr)
                next->targetIndex = _freeIndex;
        }
        ++_freeIndex;
    }
}

// Covers a share of the distance left, so a line slows down as it nears its slot. At a speed of 15
// and a frame of 0.02 s the share is 0.3; Update caps it at 1, so a long frame lands on the slot
// and does not overshoot.
void PrivateMessageViewUI::Glide(engine::GameObject& line, glm::vec2 slot, float step) {
    if (auto* rect = line.GetComponent<engine::RectTransform>())
        rect->anchoredPosition += (slot - rect->anchoredPosition) * step;
}

void PrivateMessageViewUI::SetAlpha(engine::GameObject& line, float alpha) {
    if (auto* group = line.GetComponent<engine::CanvasGroup>())
        group->alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void PrivateMessageViewUI::Update() {
    const float dt = engine::Time::Get().DeltaTime();

    // Time on screen; lines removed from outside simply drop out.
    std::erase_if(dataList, [](const Data& d) { return !d.messageTr; });
    for (Data& d : dataList)
        d.time -= dt;
    // Retire erases the element at i, so the next one moves into its place and i must not advance.
    for (std::size_t i = 0; i < dataList.size();) {
        if (dataList[i].time < 0.0f) {
            Retire(i);
            SortFreeIndex();
        } else {
            ++i;
        }
    }
    // When the last lines were removed from outside, no Retire ran to recount the slots, so the
    // count is reset here.
    if (dataList.empty())
        _freeIndex = 0;

    // Gliding into place and fading in.
    const float step = std::clamp(dt * _speed, 0.0f, 1.0f);
    for (Data& d : dataList) {
        engine::GameObject* line = d.messageTr.Get();
        if (line == nullptr)
            continue;
        if (d.targetIndex != -1)
            Glide(*line, Slot(d.targetIndex), step);
        // With 0.25 s to fade in, a line that has 0.15 s left has an alpha of 1 - 0.15 / 0.25 =
        // 0.4.
        if (d.fadeIn > 0.0f) {
            d.fadeIn -= dt;
            SetAlpha(*line, d.fadeIn > 0.0f && _messageQueueTime > 0.0f ? 1.0f - d.fadeIn / _messageQueueTime
                                                                        : 1.0f);
        }
    }

    // Leaving toward slot 0 while fading out.
    for (std::size_t i = 0; i < _leaving.size();) {
        Outgoing& leaving = _leaving[i];
        engine::GameObject* line = leaving.object.Get();
        leaving.remaining -= dt;
        // The entry is dropped whether its time ran out or its line was already destroyed; only a
        // line that still exists is destroyed here.
        if (line == nullptr || leaving.remaining <= 0.0f) {
            if (line != nullptr)
                engine::Destroy(*line);
            _leaving.erase(_leaving.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Glide(*line, Slot(0), step);
        SetAlpha(*line, _disposeTime > 0.0f ? leaving.remaining / _disposeTime : 0.0f);
        ++i;
    }

    // The texts waiting, one every _messageQueueTime.
    if (!messageQueue.empty()) {
        // Runs only while texts wait, and is set afresh after each one, so at most one text enters
        // per frame however long the frame was.
        _messageQueueTimer -= dt;
        if (_messageQueueTimer < 0.0f) {
            _messageQueueTimer = _messageQueueTime;
            const std::string next = std::move(messageQueue.front());
            messageQueue.pop_front();
            Show(next);
        }
    }
}

void PrivateMessageViewUI::Clear() {
    while (!dataList.empty()) {
        Retire(0);
        SortFreeIndex();
    }
    _freeIndex = 0;
    // The lines just retired are destroyed right below, with no fade, so nothing is left for
    // Update to animate.
    _leaving.clear();
    if (engine::GameObject* container = entriesContainer.Get()) {
        engine::Transform& entries = container->GetTransform();
        for (std::size_t i = 0; i < entries.ChildCount(); ++i)
            if (engine::Transform* child = entries.GetChild(i))
                engine::Destroy(child->GetGameObject());
    }
}

} // namespace game
