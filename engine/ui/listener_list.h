#pragma once
// Listeners added from code to a widget, in the order added, each with an id to remove it by.
// Buttons and sliders keep one each, beside the listeners bound in the scene file.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class Signature>
class ListenerList {
public:
    using Id = std::uint64_t;
    using Listener = std::function<Signature>;

    Id Add(Listener listener) {
        Id id = m_nextId++;
        m_listeners.emplace_back(id, std::move(listener));
        return id;
    }
    // False when no listener has that id (already removed, or never added).
    bool Remove(Id id) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == m_listeners.end()) {
            return false;
        }
        m_listeners.erase(it);
        return true;
    }
    void Clear() { m_listeners.clear(); }
    std::size_t Size() const { return m_listeners.size(); }
    // A copy to run from: a listener may add or remove listeners, or destroy the widget.
    std::vector<Listener> Snapshot() const {
        std::vector<Listener> copy;
        copy.reserve(m_listeners.size());
        for (const auto& entry : m_listeners) {
            copy.push_back(entry.second);
        }
        return copy;
    }

private:
    std::vector<std::pair<Id, Listener>> m_listeners;
    Id m_nextId = 1;
};

} // namespace engine
