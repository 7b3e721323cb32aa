#pragma once
// A list of handlers raised together. Subscribe and Unsubscribe replace the
// whole list, and Raise works on the list as it was when raising began, so a
// handler may remove itself (or add another) while it is being told.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace snowroll {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // The returned id removes the handler again.
    int Subscribe(Handler handler) {
        auto next = std::make_shared<List>(*handlers_);
        next->emplace_back(nextId_, std::move(handler));
        handlers_ = std::move(next);
        return nextId_++;
    }
    void Unsubscribe(int id) {
        auto next = std::make_shared<List>();
        for (const auto& entry : *handlers_)
            if (entry.first != id) next->push_back(entry);
        handlers_ = std::move(next);
    }
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const auto& entry : *snapshot) entry.second(args...);
    }
    size_t HandlerCount() const { return handlers_->size(); }

private:
    using List = std::vector<std::pair<int, Handler>>;
    std::shared_ptr<const List> handlers_ = std::make_shared<List>();
    int nextId_ = 1;
};

}  // namespace snowroll
