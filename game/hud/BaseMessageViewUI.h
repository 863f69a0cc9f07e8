#pragma once
// A plain message feed: every message becomes a line (a copy of messageEntryPrefab) at the bottom of
// the container's column and leaves by itself after the line's lifeTime. At most kMaxLines stay;
// a further line pushes the oldest out, so a flood of chat never buries the screen.
//
//   BaseMessageViewUI& feed = BaseMessageViewUI::Build(playView);   // lower left of its parent
//   feed.ShowMessage("Ben joined the room");
//
// When it wakes it empties the container (lines left from an earlier life). Texts are shown as
// the game's markup: texts from other peers are escaped by whoever writes them (RemoteText).
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class MessageEntry;

class BaseMessageViewUI : public engine::Component {
public:
    static constexpr std::size_t kMaxLines = 8;

    static BaseMessageViewUI& Build(engine::Transform& parent);

    engine::Handle<engine::GameObject> listViewTransform;
    engine::Handle<engine::GameObject> messageEntryPrefab;

    virtual void ShowMessage(const std::string& value);
    // The lines on screen, oldest first (tests read them).
    std::vector<MessageEntry*> Lines() const;

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    // Makes the feed's objects under `parent` and points the fields at them.
    static engine::GameObject& BuildFeed(engine::Transform& parent, const char* name);
    template <class T> static T& BuildAs(engine::Transform& parent, const char* name);
};

} // namespace game
