#pragma once
// A list of listeners called in the order added: a button's onClick, a slider's onValueChanged.
//
//   auto id = button.onClick.AddListener([this] { Close(); });
//   button.onClick.RemoveListener(id);
//
// Listeners may add or remove listeners (themselves included) while the event is being invoked:
// a listener removed during an invocation is not called after its removal; one added is first
// called on the next invocation.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& entry : listeners_)
            if (entry.id == id)
                entry.removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners_)
            entry.removed = true;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : listeners_)
            n += entry.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = listeners_.size(); // listeners added now wait for the next call
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].removed || !listeners_[i].call)
                continue;
            const Listener call = listeners_[i].call; // the listener may remove itself
            call(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
        bool removed = false;
    };
    void Compact() {
        if (depth_ == 0)
            std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

} // namespace engine
