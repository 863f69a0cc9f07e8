#include "engine/input/InputSubsystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

InputSubsystem* g_current = nullptr;

// A source that never has anything to say.
class SilentSource final : public InputSource {
public:
    void Poll(const InputFrame&, std::vector<InputEvent>&) override {}
};

} // namespace

InputSubsystem::InputSubsystem(std::unique_ptr<InputSource> source) : previous_(g_current) {
    SetSource(std::move(source));
    g_current = this;
}

InputSubsystem::~InputSubsystem() {
    Detach();
    if (g_current == this) {
        g_current = previous_;
    } else {
        // Destroyed out of order: unlink from whichever later subsystem points here.
        for (InputSubsystem* s = g_current; s != nullptr; s = s->previous_) {
            if (s->previous_ == this) {
                s->previous_ = previous_;
                break;
            }
        }
    }
}

InputSubsystem* InputSubsystem::Current() {
    return g_current;
}

void InputSubsystem::Attach(Engine& engine) {
    Detach();
    engine.AddSubsystem(*this);
    engine_ = &engine;
}

void InputSubsystem::Detach() {
    // The engine may be gone already; only one that is still running can be told.
    if (engine_ != nullptr && Engine::HasCurrent() && &Engine::Current() == engine_)
        engine_->RemoveSubsystem(*this);
    engine_ = nullptr;
}

void InputSubsystem::SetSource(std::unique_ptr<InputSource> source) {
    source_ = source ? std::move(source) : std::make_unique<SilentSource>();
}

void InputSubsystem::OnFrameBegin() {
    // A player's hands keep time while the game is paused: scripts run on unscaled time.
    const Time& time = Time::Get();
    Update({time.UnscaledTime(), time.FrameCount()});
}

void InputSubsystem::Update(const InputFrame& frame) {
    state_.BeginFrame();
    events_.clear();
    source_->Poll(frame, events_);
    bool quit = false;
    for (const InputEvent& e : events_) {
        state_.Apply(e);
        quit = quit || std::holds_alternative<QuitEvent>(e);
    }
    if (quit && quitsEngine_ && Engine::HasCurrent())
        Engine::Current().Quit();
}

} // namespace engine
