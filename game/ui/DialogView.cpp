/*
 * Shows message boxes one at a time, in the order they were asked for. ShowDialog hands out a
 * DialogAnswer at once, appends a key to _DialogQueue and starts ShowQueued, which waits until its
 * key is at the front, then creates the box under a canvas that survives scene loads. A click, the
 * destruction of the box or the end of the routine removes the key and settles the answer, and the
 * next box may follow. Queue, canvas and key counter are shared by all boxes. GetInstance can also
 * be used directly for a box outside the queue.
 */
#include "game/ui/DialogView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Util/Log.h"
#include "game/ui/LocalizedText.h"

#include <algorithm>

namespace game {

QUARRION_REGISTER_COMPONENT(DialogView)

// Lives in the waiting routine's frame: when the routine goes away before the box was answered
// (its engine stopped), the key leaves the queue and the answer is false.
struct DialogView::QueueEntry {
    std::uint64_t key;
    DialogAnswer answer;
    // After a normal answer both steps change nothing: the key is already gone and Set ignores a
    // second value. They matter when the routine ends early.
    ~QueueEntry() {
        Dequeue(key);
        answer.Set(false);
    }
};

DialogView* DialogView::GetInstance(engine::Transform* parent) {
    const std::optional<engine::Template> source = engine::Template::Load(kTemplate);
    if (!source)
        return nullptr;
    engine::GameObject* object = engine::Instantiate(*source, parent).Get();
    if (object == nullptr)
        return nullptr;
    auto* view = object->GetComponent<DialogView>();
    if (view == nullptr) {
        engine::log::Warning("ui", "\"{}\" has no DialogView at its root", kTemplate);
        engine::Destroy(*object);
        return nullptr;
    }
    // Kept inactive until Show, so the caller can set texts and listeners before anything is seen.
    object->SetActive(false);
    // The listeners hold a handle because the box may be destroyed by other means before a click
    // reaches them.
    const engine::Handle<DialogView> self = view->GetHandleAs<DialogView>();
    const auto destroySelf = [self] {
        if (DialogView* live = self.Get())
            live->Destroy();
    };
    view->SetOnClickOkButton(destroySelf);
    view->SetOnClickCloseButton(destroySelf);
    return view;
}

void DialogView::SetTitleText(std::string_view key) {
    if (engine::Text* label = titleText.Get())
        LocalizedText::Show(*label, key);
}

void DialogView::SetDescriptionText(std::string_view key) {
    if (engine::Text* label = descriptionText.Get())
        LocalizedText::Show(*label, key);
}

void DialogView::SetButtonText(std::string_view key) {
    if (engine::Text* label = buttonText.Get())
        LocalizedText::Show(*label, key);
}

void DialogView::SetOnClickOkButton(std::function<void()> action) {
    // An empty action is not added. Listeners accumulate, so the self-destroying one from
    // GetInstance stays in place.
    if (engine::Button* button = okButton.Get(); button != nullptr && action)
        button->onClick.AddListener(std::move(action));
}

void DialogView::SetOnClickCloseButton(std::function<void()> action) {
    if (engine::Button* button = closeButton.Get(); button != nullptr && action)
        button->onClick.AddListener(std::move(action));
}

void DialogView::Show() {
    GetGameObject().SetActive(true);
}

void DialogView::Close() {
    // Only hides the box: it still exists, can be shown again and, if it came from the queue,
    // still holds its place there. Destroy is what gives the place up.
    GetGameObject().SetActive(false);
}

void DialogView::Destroy() {
    engine::Destroy(GetGameObject());
}

void DialogView::OnDestroy() {
    // Covers a box destroyed without a click, for example along with its canvas: waiting code gets
    // false and the queue moves on. After a click pending_ is already empty, so the given answer
    // stands.
    if (pending_) {
        Dequeue(queueKey_);
        pending_->Set(false);
        pending_.reset();
    }
}

engine::GameObject* DialogView::DontDestroyCanvas() {
    engine::GameObject* canvas = _DontDestroyCanvas.Get();
    return canvas != nullptr && !canvas->IsDestroying() ? canvas : nullptr;
}

engine::GameObject& DialogView::MakeCanvas() {
    engine::GameObject& object = *engine::CreateGameObject(std::string(kCanvasName));
    object.AddComponent<engine::RectTransform>();
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = kCanvasSortingOrder;
    canvas.receivesPointers = true;
    object.AddComponent<engine::GraphicRaycaster>();
    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920.0f, 1080.0f};
    scaler.matchWidthOrHeight = 0.5f;
    scaler.referencePixelsPerUnit = 500.0f;
    // Lets one canvas serve boxes across scene changes; the static handle finds it again, and a
    // new one is made only if it has been destroyed.
    engine::DontDestroyOnLoad(object);
    _DontDestroyCanvas = object.GetHandle();
    return object;
}

void DialogView::Dequeue(std::uint64_t key) {
    // Searches the whole queue, since a waiting entry can be dropped before it reaches the front.
    // A key that is already gone is ignored, so the several clean-up paths may overlap.
    const auto found = std::find(_DialogQueue.begin(), _DialogQueue.end(), key);
    if (found != _DialogQueue.end())
        _DialogQueue.erase(found);
}

DialogAnswer DialogView::ShowDialog(const std::string& title, const std::string& description) {
    DialogAnswer answer;
    if (!engine::Engine::HasCurrent()) {
        engine::log::Warning("ui", "message box \"{}\" asked for without a running engine", title);
        // Answered before it is returned, so a caller that awaits it continues at once instead of
        // waiting for a box that cannot appear.
        answer.Set(false);
        return answer;
    }
    const std::uint64_t key = nextKey_++;
    // Queued before the routine starts, because ShowQueued compares its key with the front of the
    // queue.
    _DialogQueue.push_back(key);
    if (!engine::StartRoutine(ShowQueued(key, title, description, answer))) {
        Dequeue(key);
        answer.Set(false);
    }
    return answer;
}

DialogAnswer DialogView::ShowDialog(const std::string& title, const std::string& description,
                                    std::function<void(bool)> onAnswer) {
    DialogAnswer answer = ShowDialog(title, description);
    // If the request has already failed, the callback runs here with false, before this function
    // returns.
    answer.Then(std::move(onAnswer));
    return answer;
}

engine::Routine DialogView::ShowQueued(std::uint64_t key, std::string title, std::string description,
                                       DialogAnswer answer) {
    // Declared before the first wait, so that every way out of the routine from here on releases
    // the key.
    QueueEntry entry{key, answer};
    // With keys 4 and 5 queued, the routine of 5 waits here until 4 is removed; a lone key goes
    // straight on.
    if (_DialogQueue.empty() || _DialogQueue.front() != key)
        co_await engine::WaitUntil([key] { return !_DialogQueue.empty() && _DialogQueue.front() == key; });

    // Looked up after the wait, as the canvas may have been destroyed in the meantime.
    engine::GameObject* canvas = DontDestroyCanvas();
    if (canvas == nullptr)
        canvas = &MakeCanvas();
    DialogView* view = GetInstance(&canvas->GetTransform());
    if (view == nullptr)
        co_return; // the entry answers false and frees the queue
    Log::Df(isDebug, "Show {} {}", title, key);
    view->SetTitleText(title);
    view->SetDescriptionText(description);
    // Set before Show, so that OnDestroy can settle the answer from the moment the box is visible.
    view->pending_ = answer;
    view->queueKey_ = key;
    const engine::Handle<DialogView> self = view->GetHandleAs<DialogView>();
    // The order matters: pending_ is cleared so that OnDestroy will not act again, then the key
    // leaves the queue, and Set comes last because it runs callbacks at once. A callback that asks
    // for another box therefore no longer finds this one ahead of it.
    const auto answerWith = [self, key, answer](bool value) {
        return [self, key, answer, value] {
            if (DialogView* live = self.Get())
                live->pending_.reset();
            Dequeue(key);
            answer.Set(value);
        };
    };
    // Added after GetInstance's own listeners, which only destroy the box at the end of the frame.
    view->SetOnClickOkButton(answerWith(true));
    view->SetOnClickCloseButton(answerWith(false));
    view->Show();
    // Keeps entry alive while the box is open; returning earlier would run its destructor and
    // answer false at once.
    co_await answer;
}

void DialogView::DeclareFields(engine::FieldVisitor& v) {
    v.Field("titleText", titleText);
    v.Field("descriptionText", descriptionText);
    v.Field("buttonText", buttonText);
    v.Field("okButton", okButton);
    v.Field("closeButton", closeButton);
}

} // namespace game
