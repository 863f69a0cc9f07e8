/*
 * Holds callbacks until the first answer arrives, then runs them in the order they were added; a
 * waiting routine polls the same shared state instead.
 */
#include "game/ui/DialogAnswer.h"

namespace game {

const DialogAnswer& DialogAnswer::Then(std::function<void(bool)> callback) const {
    if (!callback)
        return *this;
    if (state_->ready)
        callback(state_->value);
    else
        state_->callbacks.push_back(std::move(callback));
    return *this;
}

void DialogAnswer::Set(bool value) const {
    if (state_->ready)
        return;
    state_->ready = true;
    state_->value = value;
    // The list is moved out before the loop, so a callback may itself call Then: ready is already
    // set and the new one runs at once.
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& callback : callbacks)
        callback(value);
}

void DialogAnswer::await_suspend(engine::Routine::HandleType routine) const {
    engine::detail::SuspendRoutine(routine,
                                   {engine::WaitKind::Until, 0.0, [state = state_] { return state->ready; }});
}

} // namespace game
