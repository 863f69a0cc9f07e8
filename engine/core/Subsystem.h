#pragma once
// How another engine library (input, physics, render, net, ...) hooks into the frame without the
// core knowing it. Register with Engine::AddSubsystem; calls come in registration order.

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem();
    virtual void OnFrameBegin() {}            // first thing in a frame: poll input, drain transports
    virtual void OnFixedStep(float /*dt*/) {} // after the FixedUpdate calls of one step: physics + contacts
    virtual void OnRender() {}                // after LateUpdate
    virtual void OnFrameEnd() {}              // after the end-of-frame routines, before destruction
};

} // namespace engine
