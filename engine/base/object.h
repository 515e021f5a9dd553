#pragma once
// The root of everything that lives in a world and can be destroyed: scene objects and
// components. Each carries an anchor that references share; destroying the object clears the
// anchor, so every reference to it reads as absent from that moment on, while the memory itself
// is freed later, after the pass that is running.

#include <memory>

namespace engine {

class Object;

namespace detail {
struct Anchor {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    Object() : m_anchor(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    virtual ~Object() { m_anchor->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destroyed; the object may still be in memory until the current pass ends.
    bool IsDestroyed() const { return m_anchor->target == nullptr; }
    const std::shared_ptr<detail::Anchor>& Anchor() const { return m_anchor; }

protected:
    void MarkDestroyed() { m_anchor->target = nullptr; }

private:
    std::shared_ptr<detail::Anchor> m_anchor;
};

} // namespace engine
