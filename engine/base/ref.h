#pragma once
// Ref<T>: a reference to a scene object or component that reads as absent once its target has
// been destroyed, so it never dangles. Components keep Refs across frames, never raw pointers.
// Shared instances (`GameManager.instance` and the like) are static Refs: one destroyed with its
// scene reads absent and the next live component takes its place.

#include "engine/base/assert.h"
#include "engine/base/object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_anchor(target ? target->Anchor() : nullptr) {}
    Ref(T& target) : m_anchor(target.Anchor()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_anchor(other.Get() ? other.Get()->Anchor() : nullptr) {}

    // The target, or nullptr when unset or destroyed.
    T* Get() const {
        if (!m_anchor || !m_anchor->target) {
            return nullptr;
        }
        return static_cast<T*>(m_anchor->target);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT(target, "Ref used while absent: test it (if (ref)) before use, or set it in the scene");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { m_anchor.reset(); }

    // Two references are equal when they name the same live target; absent equals absent.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::Anchor> m_anchor;
};

// A reference to `from` as a T when it is one (dynamic check), else absent.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.Get()));
}

// The shared-instance pattern: `instance` is taken by `self` when it is absent.
template <class T>
bool TakeSharedInstance(Ref<T>& instance, T& self) {
    if (instance) {
        return false;
    }
    instance = Ref<T>(self);
    return true;
}

} // namespace engine
