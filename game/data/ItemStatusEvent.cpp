/*
 * Handlers are kept in subscription order under ids that are not reused, and are called in that
 * order.
 */
#include "game/data/ItemStatusEvent.h"

#include <algorithm>

namespace game {

ItemStatusEvent::HandlerId ItemStatusEvent::Subscribe(Handler handler) {
    const HandlerId id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void ItemStatusEvent::Unsubscribe(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void ItemStatusEvent::Raise() {
    // Ids are snapshotted because a handler may change the list; one subscribed during the raise
    // waits for the next.
    std::vector<HandlerId> ids;
    ids.reserve(handlers_.size());
    for (const auto& [id, handler] : handlers_)
        ids.push_back(id);
    for (const HandlerId id : ids) {
        const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it == handlers_.end() || !it->second)
            continue;
        // Running a copy keeps the callable alive if its entry is erased or moved.
        Handler handler = it->second; // the handler may unsubscribe itself while it runs
        handler();
    }
}

} // namespace game
