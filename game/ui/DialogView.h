#pragma once
// The message box: a title, a text and one OK button, plus a close cross, from the template
// "Prefabs/UI/DialogView". Texts are localization keys.
//
// ShowDialog queues a box and answers at once with a DialogAnswer (true: OK, false: close).
// Queued boxes are shown one at a time, in call order, on "DialogCanvas", a canvas kept across
// scene changes and drawn over everything (sorting order 999, scaled from 1920 x 1080 with
// width-height match 0.5). A queued box that disappears without an answer (destroyed with its
// canvas, or its engine stopped) answers false and frees the queue for the next one.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/DialogAnswer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DialogView : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Prefabs/UI/DialogView";
    static constexpr std::string_view kCanvasName = "DialogCanvas";
    static constexpr int kCanvasSortingOrder = 999;

    static inline bool isDebug = false;

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Text> buttonText;
    engine::Handle<engine::Button> okButton;
    engine::Handle<engine::Button> closeButton;

    // A box under parent, inactive; its OK and close buttons destroy it. Null (logged) when the
    // template is missing or has no DialogView at its root.
    static DialogView* GetInstance(engine::Transform* parent);

    void SetTitleText(std::string_view key);
    void SetDescriptionText(std::string_view key);
    void SetButtonText(std::string_view key);
    void SetOnClickOkButton(std::function<void()> action);
    void SetOnClickCloseButton(std::function<void()> action);
    void Show();
    void Close();
    void Destroy();

    static DialogAnswer ShowDialog(const std::string& title, const std::string& description);
    static DialogAnswer ShowDialog(const std::string& title, const std::string& description,
                                   std::function<void(bool)> onAnswer);
    // Boxes waiting or shown.
    static std::size_t QueuedCount() { return _DialogQueue.size(); }
    // The canvas of queued boxes, once made.
    static engine::GameObject* DontDestroyCanvas();

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    struct QueueEntry;
    static engine::Routine ShowQueued(std::uint64_t key, std::string title, std::string description,
                                      DialogAnswer answer);
    static engine::GameObject& MakeCanvas();
    static void Dequeue(std::uint64_t key);

    // Set on queued boxes: answered false if the box goes away unanswered.
    std::optional<DialogAnswer> pending_;
    std::uint64_t queueKey_ = 0;

    static inline engine::Handle<engine::GameObject> _DontDestroyCanvas;
    static inline std::deque<std::uint64_t> _DialogQueue;
    static inline std::uint64_t nextKey_ = 1;
};

} // namespace game
