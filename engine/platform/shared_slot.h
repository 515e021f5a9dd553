#pragma once
// One shared reference that threads swap whole: a reader gets either the previous or the new
// object, never a mixture, and keeps the one it got alive for as long as it holds it. The ad
// controller keeps each of its ads in one, since its closed listeners replace them on the ad
// service's thread while the main thread reads them.
//
// (A mutex, not std::atomic<std::shared_ptr>: the latter in libstdc++ 12 locks with a bit of the
// pointer that ThreadSanitizer cannot see, so every use is reported as a race.)

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <class T>
class SharedSlot {
public:
    SharedSlot() = default;
    explicit SharedSlot(std::shared_ptr<T> value) : m_value(std::move(value)) {}
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> Load() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void Store(std::shared_ptr<T> value) {
        // The old object is released outside the lock: its destructor may take time or locks.
        std::shared_ptr<T> old = Exchange(std::move(value));
    }
    std::shared_ptr<T> Exchange(std::shared_ptr<T> value) {
        std::lock_guard lock(m_mutex);
        std::swap(m_value, value);
        return value;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<T> m_value;
};

} // namespace engine
