#pragma once
// The room's plain feed: system messages, chat lines, the characters' messages and developer
// traces. It writes to messageView when one is set (another plain feed), otherwise to its own lines.
//
//   CommonMessageViewUI& messages = CommonMessageViewUI::Build(playView);  // left edge, below the middle
//   messages.ShowMessage("<color=yellow>Ben</color>: hello");
//
// Main thread only.

#include "engine/core/Handle.h"
#include "game/hud/BaseMessageViewUI.h"

namespace game {

class CommonMessageViewUI : public BaseMessageViewUI {
public:
    static CommonMessageViewUI& Build(engine::Transform& parent);

    engine::Handle<BaseMessageViewUI> messageView;

    void ShowMessage(const std::string& value) override;

    void DeclareFields(engine::FieldVisitor& v) override;
};

} // namespace game
