#pragma once
// The answer of a queued message box: true for OK, false for close. Awaited in a routine, or
// handed to a callback:
//
//   engine::Routine AskFirst() {
//       const bool ok = co_await DialogView::ShowDialog("Ok", "Connection failed");
//       ...
//   }
//   DialogView::ShowDialog("Ok", "Connection failed").Then([](bool ok) { ... });
//
// Copies share one answer. Awaiting resumes the routine after Update of the frame that follows
// the answer (at once when it is already there).

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class DialogAnswer {
public:
    DialogAnswer() : state_(std::make_shared<State>()) {}

    bool IsReady() const { return state_->ready; }
    // The answer; false while there is none.
    bool Value() const { return state_->value; }
    // Runs now when the answer is there, else when it comes. Returns this answer.
    const DialogAnswer& Then(std::function<void(bool)> callback) const;
    // The first answer counts; later ones are ignored.
    void Set(bool value) const;

    bool await_ready() const noexcept { return state_->ready; }
    void await_suspend(engine::Routine::HandleType routine) const;
    bool await_resume() const noexcept { return state_->value; }

private:
    struct State {
        bool ready = false;
        bool value = false;
        std::vector<std::function<void(bool)>> callbacks;
    };
    std::shared_ptr<State> state_;
};

} // namespace game
