#pragma once
// The base of every component. The engine calls its hooks at fixed moments of the frame (see
// World): Awake when created on an active object, OnEnable/OnDisable when it becomes active and
// enabled or stops being so, Start before its first Update (in the frame after it was created),
// Update every frame, FixedUpdate every physics step, OnGUI on each immediate-mode GUI pass,
// OnDestroy when destroyed, and the trigger and contact hooks after each physics step.
//
// Hooks are public overrides. An exception thrown from a hook is caught by the engine, logged as
// an error naming the object and the component, and the frame goes on.

#include "engine/base/object.h"
#include "engine/base/pool.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Collider;
class Log;
class SceneObject;
class Transform;
class World;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components come from a pool (see pool.h); the sized delete gives the pool its size class.
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::PoolFree(block, size); }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // `other` is the other collider; its object's layer and tag tell what was met.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(Collider& other) { (void)other; }

    SceneObject& Owner() const { return *m_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    Log& Logger() const;
    const TypeInfo& Type() const { return *m_type; }
    std::string_view TypeName() const;

    bool IsEnabled() const { return m_enabled; }
    // Runs OnEnable/OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    // Enabled, created, and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    // Timed sequences. Starting one on an inactive object logs an error and starts nothing.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed call of a registered operation (TypeBuilder::Operation) after `delaySeconds` of
    // game time; cancelled when the component is destroyed.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class World;
    friend class SceneObject;
    friend class Scheduler;

    SceneObject* m_owner = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroying = false;
    // Heads of this component's lists of routines and delayed calls inside the scheduler; kept
    // out of the component so that it stays small (the update pass walks components in memory).
    std::uint32_t m_routineHead = 0xFFFFFFFFu;
    std::uint32_t m_invokeHead = 0xFFFFFFFFu;
};

} // namespace engine

#include "engine/scene/scene_object.h" // defines GetComponent once SceneObject is complete
