#pragma once
// A list of handlers a widget calls (onClick, onValueChanged...).
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }
    // A copy is called, so a handler may add or remove listeners.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine::ui
