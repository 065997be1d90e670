#pragma once
// A class-level event: listeners subscribe and unsubscribe by id; raising calls a copy of
// the list, so a listener may unsubscribe while it runs.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class ClassEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    // Hands over the listeners and forgets them: for callers that wait for one moment only.
    std::vector<Listener> Take() {
        std::vector<Listener> taken;
        for (auto& entry : listeners_) taken.push_back(std::move(entry.second));
        listeners_.clear();
        return taken;
    }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};
