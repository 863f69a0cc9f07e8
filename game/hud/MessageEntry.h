#pragma once
// One line of a message feed: its text, and how long it stays (lifeTime seconds; the template's
// value unless Init is given one). Once Init has run the line removes its own object when its time
// is up.
//
//   MessageEntry& line = ...;      // a copy of the feed's template
//   line.Init("Ben joined the room");
//   line.Init("Round two", 3.0f);
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace game {

class MessageEntry : public engine::Component {
public:
    engine::Handle<engine::Text> messageText;
    float lifeTime = 6.0f;

    // A line template (inactive) under `parent`: a dark band `width` wide with one label.
    static MessageEntry& BuildTemplate(engine::Transform& parent, float width, float height, float fontSize);

    void Init(const std::string& value);
    void Init(const std::string& value, float life);
    // Narrows the line to its text (with its margins), at most `maxWidth` canvas units wide.
    void FitToText(float maxWidth);
    // Seconds until the line goes; negative before Init.
    float Remaining() const { return _remaining; }

    void DeclareFields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    float _remaining = -1.0f;
    bool _started = false;
};

} // namespace game
