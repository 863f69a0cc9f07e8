#pragma once
// A stacked message feed (the personal feed: rewards for kills, who killed the player; and, as
// BattleMessageViewUI, the kill feed). Messages sit in slots (placeholders, slot 0 is where they
// leave) and glide to their slot at _speed; each stays _showTime seconds and fades in over
// _messageQueueTime. Up to three enter at once; further texts wait in order and enter one every
// _messageQueueTime, each pushing the oldest out when every slot is taken. A message leaving fades
// out over _disposeTime while gliding toward slot 0, and the others close the gap (SortFreeIndex).
//
//   PrivateMessageViewUI& feed = PrivateMessageViewUI::Build(playView);  // top centre, three slots
//   feed.ShowMessage("+10 gold");
//   feed.Clear();                                                       // the player respawned
//
// Main thread only.

#include "engine/core/Handle.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiPlacement.h"
#include "game/hud/BaseMessageViewUI.h"

#include <deque>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class PrivateMessageViewUI : public BaseMessageViewUI {
public:
    // While fewer slots than this are taken, a message enters at once.
    static constexpr int kShownAtOnce = 3;

    static PrivateMessageViewUI& Build(engine::Transform& parent);

    // One message on screen.
    struct Data {
        int targetIndex = -1; // the slot it glides to
        engine::Handle<engine::GameObject> messageTr;
        engine::Handle<engine::Text> text;
        float time = 0.0f;   // seconds left
        float fadeIn = 0.0f; // seconds of fading in left
    };

    engine::Handle<engine::GameObject> entriesContainer;
    // Slot positions (anchored positions of the lines in the container), slot 0 first.
    std::vector<glm::vec2> placeholders;
    float _speed = 15.0f;
    float _showTime = 5.0f;
    float _messageQueueTime = 0.25f;
    float _disposeTime = 0.1f;

    void ShowMessage(const std::string& value) override;
    // Retires every message and removes every line (the player respawned).
    void Clear();
    // Closes the gaps: each slot from the bottom up is taken by the message with the smallest
    // target above it; afterwards _freeIndex is the number of messages.
    void SortFreeIndex();

    const std::vector<Data>& Messages() const { return dataList; }
    int FreeIndex() const { return _freeIndex; }
    const std::deque<std::string>& Waiting() const { return messageQueue; }
    float QueueTimer() const { return _messageQueueTimer; }
    // Lines fading out, not counted among the messages.
    std::size_t LeavingCount() const { return _leaving.size(); }

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Update() override;
    // The feed's objects: `slots` slots `step` apart downward, lines `lineSize`, anchored at
    // `anchor` of a container placed at `place`.
    template <class T>
    static T& BuildStacked(engine::Transform& parent, const char* name, const engine::UiPlacement& place,
                           glm::vec2 anchor, int slots, glm::vec2 lineSize, float fontSize,
                           engine::TextAnchor alignment);

private:
    struct Outgoing {
        engine::Handle<engine::GameObject> object;
        float remaining = 0.0f;
    };

    void Show(const std::string& value);
    void Retire(std::size_t index);
    glm::vec2 Slot(int index) const;
    static void Glide(engine::GameObject& line, glm::vec2 slot, float step);
    static void SetAlpha(engine::GameObject& line, float alpha);

    std::vector<Data> dataList;
    std::deque<std::string> messageQueue;
    std::vector<Outgoing> _leaving;
    int _freeIndex = 0;
    float _messageQueueTimer = 0.25f;
};

} // namespace game
