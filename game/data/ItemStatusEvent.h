#pragma once
// The OnChangeStatus event of a game item: handlers without arguments, raised whenever the item
// is bought, equipped or unequipped. Raising with no handler does nothing; a handler may
// unsubscribe itself (or others) while the event is raised: the handlers present when raising
// began are called, except those removed meanwhile. Main thread only.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

class ItemStatusEvent {
public:
    using Handler = std::function<void()>;
    using HandlerId = std::size_t;

    HandlerId Subscribe(Handler handler);
    void Unsubscribe(HandlerId id);
    void Raise();
    std::size_t HandlerCount() const { return handlers_.size(); }

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId nextId_ = 1;
};

} // namespace game
