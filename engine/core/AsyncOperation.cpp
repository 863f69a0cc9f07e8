/*
 * Settles a load once, with its result, and hands the operation to the waiting callbacks in the
 * order they were added.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback)
        return;
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Finish(bool failed) {
    if (done_)
        return;
    done_ = true;
    failed_ = failed;
    if (!failed)
        progress_ = 1.0f;
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
    // Emptied before the calls, so a callback may register another, which runs at once because
    // done_ is set.
    callbacks.swap(callbacks_);
    for (auto& cb : callbacks)
        cb(*this);
}

} // namespace engine
