#pragma once
// A class-level event of the service managers: handlers subscribe and leave
// from any thread; raising calls a snapshot of the handlers, so a handler may
// unsubscribe itself (or others) while it runs.
#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Invoke(Args... args) const {
        std::vector<std::pair<int, Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};
