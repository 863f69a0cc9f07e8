#pragma once
// The play view's clock: a holder of its text (the play view drives it).

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class TimerViewUI : public engine::Component {
public:
    engine::Handle<engine::Text> timerText;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "TimerViewUI"; }
};

} // namespace game
