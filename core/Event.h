#pragma once
// A typed multicast callback. Handlers are called synchronously, in the order they were added, on a
// snapshot taken when the event is raised: a handler may add or remove handlers (or destroy the event's
// owner's other state) without disturbing the raise in progress. Raise only after the state the event
// reports has changed. Not thread-safe: events belong to the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Brimwell {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = std::uint64_t;

    // Adds a handler; the returned handle removes it again. Handles are never 0.
    Handle Add(Handler handler) {
        const Handle handle = ++lastHandle_;
        handlers_.push_back(Entry{handle, std::make_shared<Handler>(std::move(handler))});
        return handle;
    }

    // Removes the handler added under this handle; an unknown handle is ignored. A handler removed
    // during a raise is not called for the rest of that raise.
    void Remove(Handle handle) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->handle == handle) {
                *it->handler = nullptr;
                handlers_.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& entry : handlers_) *entry.handler = nullptr;
        handlers_.clear();
    }

    bool HasHandlers() const noexcept { return !handlers_.empty(); }
    std::size_t HandlerCount() const noexcept { return handlers_.size(); }

    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(handlers_.size());
        for (const auto& entry : handlers_) snapshot.push_back(entry.handler);
        for (const auto& handler : snapshot) {
            if (*handler) (*handler)(args...);
        }
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        Handle handle;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    Handle lastHandle_ = 0;
};

}  // namespace Brimwell
