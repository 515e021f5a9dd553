#pragma once
// The world: one running game. It owns the clock, the log, the scenes and their objects, the
// timed sequences and the services, and it runs the frame. Every test builds a fresh world.
//
// One frame (Step) runs the phases of engine/scene/frame.h's kFrame in order: input, fixed steps,
// start, update, sequences, destruction, GUI, late work (drawing, sound), the scene switch, the
// end. Services take part in the phases their FrameSlot names, by rank.

#include "engine/base/ref.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/display.h"
#include "engine/scene/frame.h"
#include "engine/scene/main_thread_queue.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/service.h"
#include "engine/scene/type_info.h"
#include "engine/time/game_clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of the headless frame duration, or of `realSeconds`.
    void Step();
    void Step(double realSeconds);
    void StepFrames(int frames);
    bool IsInFrame() const { return m_inFrame; }

    GameClock& Clock() { return m_clock; }
    const GameClock& Clock() const { return m_clock; }
    Log& Logger() { return m_log; }
    TypeRegistry& Types() { return m_types; }
    SceneManager& Scenes() { return m_scenes; }
    Scheduler& Sequences() { return m_scheduler; }
    // Drained at the start of every frame, on the main thread.
    MainThreadQueue& MainThread() { return m_mainThread; }

    // Screen size in pixels (the window keeps it current).
    Display& Screen() { return m_display; }
    const Display& Screen() const { return m_display; }

    Scene& ActiveScene() { return *m_activeScene; }
    Scene& PersistentScene() { return *m_persistentScene; }

    // A new active object at the origin, a root of the active scene or a child of `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destroys at once: OnDisable (if active), then OnDestroy, of the object, its components and
    // its children; references read absent from then on; memory is freed after the frame.
    void Destroy(SceneObject& object);
    // Destroys after `delaySeconds` of game time.
    void Destroy(SceneObject& object, float delaySeconds);
    void Destroy(Component& component);
    // Moves the object's root to the scene that is never unloaded.
    void DontDestroyOnLoad(SceneObject& object);
    // By path in the active scene, then among the objects that survive loads.
    SceneObject* FindObject(std::string_view path) const;
    std::size_t ObjectCount() const { return m_objects.size(); }

    // While a batch is open, created components are not yet awoken; when the outermost batch
    // closes, each component on an active object gets Awake, then OnEnable, in creation order.
    // Scene and template loading set fields inside a batch so that Awake sees them.
    class LifecycleBatch {
    public:
        explicit LifecycleBatch(World& world);
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    private:
        World& m_world;
    };

    // Services, stored under the interface type I.
    template <class I>
    I& Provide(std::unique_ptr<I> service) {
        static_assert(std::is_base_of_v<Service, I>, "services derive from engine::Service");
        I& ref = *service;
        SetService(typeid(I), std::move(service));
        return ref;
    }
    // The frame as this world runs it: each phase of kFrame with the names of the services that
    // take part in it, in the order they run.
    struct FrameTableRow {
        FramePhaseInfo phase;
        std::vector<std::string_view> services;
    };
    std::vector<FrameTableRow> FrameTable() const;

    template <class I>
    I* Find() const {
        return static_cast<I*>(FindService(typeid(I)));
    }
    template <class I>
    I& Get() const {
        I* found = Find<I>();
        ENGINE_ASSERT(found, "service not provided: call world.Provide<I>(...) before the game uses it");
        return *found;
    }

    // Delivery of physics events to every created component of `receiver` on an active object.
    void SendTriggerEnter(SceneObject& receiver, Collider& other);
    void SendTriggerExit(SceneObject& receiver, Collider& other);
    void SendCollisionEnter(SceneObject& receiver, Collider& other);

    void RequestQuit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

    // Runs `fn` as hook `hook` of `component`, logging an exception instead of letting it out.
    template <class F>
    void Guard(Component& component, std::string_view hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportHookError(component, hook, e.what());
        } catch (...) {
            ReportHookError(component, hook, "unknown exception");
        }
    }
    void ReportHookError(Component& component, std::string_view hook, std::string_view what);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    struct DelayedDestroy {
        double due;
        std::uint64_t seq;
        std::int64_t frame;
        Ref<SceneObject> object;
    };

    template <class Hook>
    void Deliver(SceneObject& receiver, std::string_view hookName, Hook hook);
    void SetService(std::type_index key, std::unique_ptr<Service> service);
    Service* FindService(std::type_index key) const;

    void RegisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueStart(Component& component);
    void PropagateActive(SceneObject& object, bool activeInHierarchy);
    void AfterReparent(SceneObject& object, Transform* oldParent);
    void DetachRoot(SceneObject& object);
    void SetSceneOfSubtree(SceneObject& object, Scene* scene);
    void DestroyComponentNow(Component& component, bool removeFromOwner);
    void RunPhase(FramePhase phase, double gameSeconds);
    // Runs `hook` on each service of `phase`, in rank order.
    template <class Hook>
    void ForServices(FramePhase phase, Hook hook);
    void SortPhaseLists();
    void RunFixedSteps(double gameSeconds);
    void RunStarts();
    void RunUpdates();
    void RunDelayedDestroys();
    void RunGui();
    void FreeGraveyard();
    void UnloadActiveScene();
    void DestroyRoots(Scene& scene);
    void BeginScene(const std::string& name, int buildIndex);

    GameClock m_clock;
    Display m_display;
    Log m_log;
    TypeRegistry m_types;
    Scheduler m_scheduler;
    SceneManager m_scenes;
    MainThreadQueue m_mainThread;

    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> m_services;
    // Per phase, the services that take part, by rank; rebuilt whenever a service is provided.
    std::array<std::vector<Service*>, kFrame.size()> m_phaseServices;
    bool m_phaseListsDirty = false;

    std::vector<std::unique_ptr<Scene>> m_sceneStore; // every scene still referenced
    Scene* m_activeScene = nullptr;
    Scene* m_persistentScene = nullptr;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<std::unique_ptr<SceneObject>> m_objectGraveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;

    std::vector<Component*> m_updateList;
    std::vector<Component*> m_fixedList;
    std::vector<Component*> m_guiList;
    std::vector<Component*> m_startQueue;
    bool m_listsDirty = false;

    std::vector<DelayedDestroy> m_delayedDestroys; // a heap by due time
    std::uint64_t m_nextDestroySeq = 0;

    int m_batchDepth = 0;
    std::vector<Ref<Component>> m_batchComponents;

    double m_fixedAccumulator = 0.0;
    bool m_inFrame = false;
    bool m_quitRequested = false;
};

} // namespace engine
