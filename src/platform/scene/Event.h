#pragma once
// A list of handlers that code binds and raises: `onClickNothing`, `onOccupierChanged`.
// Handlers may add or remove handlers while the event is raised; those take effect next time.

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Handler handler) {
        const int id = nextId++;
        handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->first == id) {
                handlers.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { handlers.clear(); }
    [[nodiscard]] std::size_t GetListenerCount() const { return handlers.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = handlers;
        for (const auto& [id, handler] : snapshot) {
            handler(args...);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int nextId = 1;
};

}  // namespace Engine
