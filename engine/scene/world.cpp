/*
 * Runs a scene world: it owns the objects, scenes and services, and drives them through the
 * frame's phases in the order of kFrame. Registering a component puts it in the lists of the hooks
 * its type overrides; activation then gives it Awake, OnEnable and a place in the queue for Start.
 * Destruction runs the closing hooks at once but moves the memory to graveyards, which
 * FreeGraveyard empties at the end of the frame. The lists of raw pointers rely on this: they keep
 * dead entries until that sweep, and each pass filters by the components' flags.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// Orders the delayed destroys for the std heap functions, which keep the greatest element in
// front; the comparison is reversed so that the earliest is there. Of entries due at 2.0 with seq
// 5, 2.0 with seq 3 and 4.0 with seq 1, the one with seq 3 comes first.
struct DestroyLater {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

// Appends in pre-order, so a parent stands before its children and siblings keep their order;
// Destroy runs its hooks in this order.
void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectSubtree(child->Owner(), out);
    }
}
} // namespace

World::World() : m_scheduler(m_clock), m_scenes(*this) {
    // The scheduler hands over an exception_ptr, which gives its message only when rethrown and
    // caught; the second catch covers types not derived from std::exception.
    m_scheduler.SetErrorHandler(
        [this](Component& owner, std::string_view what, const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                ReportHookError(owner, what, e.what());
            } catch (...) {
                ReportHookError(owner, what, "unknown exception");
            }
        });
    // Both scenes exist before any object does: a root created before the first BeginScene goes
    // into the unnamed active one. -1 marks them as outside the build's scene list, whose indices
    // start at 0.
    m_sceneStore.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    m_persistentScene = m_sceneStore.back().get();
    m_sceneStore.push_back(std::make_unique<Scene>("", -1));
    m_activeScene = m_sceneStore.back().get();
}

World::~World() {
    // Every service hears of the shutdown before the first object is touched, so that one with
    // threads can join them while the objects its callbacks use are alive.
    for (auto& [key, service] : m_services) {
        service->OnWorldShutdown(*this);
    }
    // Objects go first, with their hooks, while the services they may call still exist.
    for (Scene* scene : {m_activeScene, m_persistentScene}) {
        DestroyRoots(*scene);
    }
    FreeGraveyard();
    m_objects.clear();
    m_services.clear();
}

void World::ReportHookError(Component& component, std::string_view hook, std::string_view what) {
    m_log.Error("exception in {}.{} on \"{}\": {}", component.TypeName(), hook, component.Owner().Path(),
                what);
}

// ---- services ----

void World::SetService(std::type_index key, std::unique_ptr<Service> service) {
    bool replaced = false;
    for (auto& [existing, s] : m_services) {
        if (existing == key) {
            // A replacement takes the old service's place in m_services, so its position in the
            // order of provision, which decides between equal ranks, does not change.
            s = std::move(service);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_services.emplace_back(key, std::move(service));
    }
    // Inside a frame a phase may be walking its list: the next phase starts from the new one.
    if (m_inFrame) {
        m_phaseListsDirty = true;
    } else {
        SortPhaseLists();
    }
}

// Rebuilds each phase's list from m_services, which is in order of provision. A service appears in
// the list of every phase its slot names; three provided with ranks 2, 1 and 1 are called as
// second, third, first.
void World::SortPhaseLists() {
    m_phaseListsDirty = false;
    for (const FramePhaseInfo& info : kFrame) {
        std::vector<Service*>& list = m_phaseServices[static_cast<std::size_t>(info.phase)];
        list.clear();
        for (const auto& [key, s] : m_services) {
            if (s->Slot().phases.Has(info.phase)) {
                list.push_back(s.get());
            }
        }
        // Stable: services of one rank keep the order they were provided in.
        std::stable_sort(list.begin(), list.end(),
                         [](const Service* a, const Service* b) { return a->Slot().rank < b->Slot().rank; });
    }
}

// Gives the lists as last sorted: after a SetService inside a frame, the change shows only once
// the next phase has begun.
std::vector<World::FrameTableRow> World::FrameTable() const {
    std::vector<FrameTableRow> rows;
    for (const FramePhaseInfo& info : kFrame) {
        FrameTableRow row{info, {}};
        for (const Service* s : m_phaseServices[static_cast<std::size_t>(info.phase)]) {
            row.services.push_back(s->Slot().name);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

template <class Hook>
void World::ForServices(FramePhase phase, Hook hook) {
    // Walks the live list, not a copy. The list must therefore not be rebuilt during the walk,
    // which is why SetService only sets a flag while a frame is running.
    for (Service* s : m_phaseServices[static_cast<std::size_t>(phase)]) {
        hook(*s);
    }
}

// Matches the key exactly: a service is found only under the type it was provided as, not under a
// base or derived type. Returns nullptr when there is none.
Service* World::FindService(std::type_index key) const {
    for (const auto& [existing, s] : m_services) {
        if (existing == key) {
            return s.get();
        }
    }
    return nullptr;
}

// ---- objects ----

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    // The object's own slot in m_objects, which lets Destroy take it out without a search. Every
    // move within m_objects must update it.
    ref.m_ownerIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    if (parent) {
        ENGINE_ASSERT(!parent->IsDestroyed(), "CreateObject under a destroyed parent");
        ref.m_scene = parent->m_scene;
        // Linked directly instead of through SetParent: the new transform's world pose starts out
        // stale, so there is no cached value to invalidate.
        ref.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&ref.m_transform);
        ref.m_activeInHierarchy = parent->m_activeInHierarchy;
    } else {
        ref.m_scene = m_activeScene;
        m_activeScene->m_roots.push_back(&ref);
    }
    return ref;
}

// Enters the component in the pass lists whether or not it is active, since the passes check its
// flags themselves. Inside a lifecycle batch its Awake and OnEnable wait until the outermost batch
// closes.
void World::RegisterComponent(Component& component) {
    const TypeInfo& type = *component.m_type;
    if (type.hasUpdate) {
        m_updateList.push_back(&component);
    }
    if (type.hasFixedUpdate) {
        m_fixedList.push_back(&component);
    }
    if (type.hasOnGui) {
        m_guiList.push_back(&component);
    }
    if (m_batchDepth > 0) {
        m_batchComponents.emplace_back(component);
        return;
    }
    if (component.m_owner->ActiveInHierarchy()) {
        ActivateComponent(component);
    }
}

// Brings a component as far as its state allows, and may be called repeatedly: Awake runs once in
// its life, even when the component itself is disabled, and OnEnable once for each OnDisable.
// Start is left to RunStarts.
void World::ActivateComponent(Component& c) {
    if (c.IsDestroyed() || c.m_destroying) {
        return;
    }
    if (!c.m_awoken) {
        // Set before the hook runs, so that an Awake which leads back here, by toggling its object
        // for instance, is not entered twice.
        c.m_awoken = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Everything is tested again because Awake may have disabled or destroyed the component,
    // deactivated its object, or already caused OnEnable through a nested call.
    if (c.m_enabled && !c.m_enableCalled && !c.IsDestroyed() && c.m_owner->ActiveInHierarchy()) {
        c.m_enableCalled = true;
        QueueStart(c);
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// The counterpart of OnEnable: a component that never got OnEnable gets no OnDisable. The flag is
// cleared first, so a nested call from the hook does nothing.
void World::DeactivateComponent(Component& c) {
    if (!c.m_enableCalled) {
        return;
    }
    c.m_enableCalled = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::QueueStart(Component& c) {
    // m_started lasts for life, m_startQueued only while waiting. A component disabled and enabled
    // again before its Start thus keeps its one place in the queue.
    if (!c.m_started && !c.m_startQueued) {
        c.m_startQueued = true;
        m_startQueue.push_back(&c);
    }
}

// Works in two passes: first all flags of the affected subtree are set, then the hooks run, so
// that a hook already sees the final state of the other objects.
void World::PropagateActive(SceneObject& object, bool activeInHierarchy) {
    // The objects whose state changes: this one and every descendant active in itself.
    std::vector<SceneObject*> changed;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->m_activeInHierarchy == activeInHierarchy) {
            continue;
        }
        if (o != &object && !o->m_activeSelf) {
            continue; // stays inactive, and so does everything below it
        }
        o->m_activeInHierarchy = activeInHierarchy;
        changed.push_back(o);
        const auto& children = o->m_transform.Children();
        // Pushed in reverse because the stack hands back the last one first; the children are then
        // visited in their listed order, each after its parent.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->Owner());
        }
    }
    if (m_batchDepth > 0) {
        return; // hooks run when the batch closes
    }
    for (SceneObject* o : changed) {
        if (o->IsDestroyed() || o->m_activeInHierarchy != activeInHierarchy) {
            continue; // a hook on the way changed it again
        }
        // Components added by a hook on the way are handled by their own Attach.
        std::size_t count = o->m_components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *o->m_components[i];
            if (activeInHierarchy) {
                // An Awake or OnEnable of an earlier component may have deactivated the object,
                // and the remaining ones must then not be enabled.
                if (!o->m_activeInHierarchy) {
                    break;
                }
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                // Runs for disabled components too. Invokes are left pending here; only
                // destruction cancels them.
                m_scheduler.StopAll(c);
            }
        }
    }
}

// Expects the transform to be linked to its new parent already; a null `oldParent` means the
// object was a root. An object that becomes a root stays in its scene, at the end of the root
// list.
void World::AfterReparent(SceneObject& object, Transform* oldParent) {
    SceneObject* parent = object.Parent();
    Scene* scene = object.m_scene;
    if (!oldParent) {
        // Must come before the scene is changed below, since DetachRoot searches the root list of
        // the scene the object still names.
        DetachRoot(object);
    }
    if (parent) {
        scene = parent->m_scene;
    } else {
        scene->m_roots.push_back(&object);
    }
    SetSceneOfSubtree(object, scene);
    // An object is active only if it and its parent chain are: an active one moved under an
    // inactive parent gives true && false, so the subtree is deactivated.
    bool hierarchy = object.m_activeSelf && (!parent || parent->m_activeInHierarchy);
    if (hierarchy != object.m_activeInHierarchy) {
        PropagateActive(object, hierarchy);
    }
}

void World::DetachRoot(SceneObject& object) {
    if (object.m_scene->m_destroyingAll) {
        return; // DestroyRoots sweeps the list once it is done
    }
    auto& roots = object.m_scene->m_roots;
    auto it = std::find(roots.begin(), roots.end(), &object);
    if (it != roots.end()) {
        roots.erase(it);
    }
}

void World::SetSceneOfSubtree(SceneObject& object, Scene* scene) {
    object.m_scene = scene;
    for (Transform* child : object.m_transform.Children()) {
        SetSceneOfSubtree(child->Owner(), scene);
    }
}

void World::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object.m_transform.Root().Owner();
    if (root != &object) {
        m_log.Warning("\"{}\" is kept across scene loads with its root \"{}\"", object.Path(), root->Name());
    }
    if (root->m_scene == m_persistentScene) {
        return;
    }
    // DetachRoot looks in the scene the root still belongs to, so the scene pointers change last.
    // While that scene is being swept, the old entry stays listed and is dropped because its scene
    // no longer matches.
    DetachRoot(*root);
    m_persistentScene->m_roots.push_back(root);
    SetSceneOfSubtree(*root, m_persistentScene);
}

// The active scene goes first: an object there hides a kept one with the same path.
SceneObject* World::FindObject(std::string_view path) const {
    if (SceneObject* found = m_activeScene->Find(path)) {
        return found;
    }
    return m_persistentScene->Find(path);
}

// Destroys the subtree in rounds over all its objects: mark, OnDisable, OnDestroy, then the end of
// scheduled work. Each OnDestroy therefore still finds the whole subtree linked and not yet marked
// destroyed. The memory stays valid until FreeGraveyard, so callers further up the stack may still
// hold references.
void World::Destroy(SceneObject& object) {
    if (object.IsDestroyed() || object.m_destroying) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        // Marked before any hook runs: a hook that destroys part of this subtree again returns at
        // once, and ActivateComponent refuses these components.
        o->m_destroying = true;
        for (auto& c : o->m_components) {
            c->m_destroying = true;
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->m_components) {
            DeactivateComponent(*c);
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->m_components) {
            if (c->m_awoken && !c->IsDestroyed()) {
                Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->m_components) {
            // After all the hooks, so that work scheduled by an OnDisable or OnDestroy is stopped
            // as well.
            m_scheduler.StopAll(*c);
            m_scheduler.CancelInvokes(*c);
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
        o->m_activeInHierarchy = false;
    }
    // Unlink from the living tree; the subtree stays linked within itself until it is freed.
    if (Transform* parent = object.m_transform.m_parent) {
        auto& siblings = parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object.m_transform));
        object.m_transform.m_parent = nullptr;
        object.m_transform.InvalidateWorldPose(); // a root now: what is below was placed under the old parent
    } else {
        DetachRoot(object);
    }
    for (SceneObject* o : subtree) {
        // Removes by swapping with the last entry: with 5 objects and index 1, the object from
        // slot 4 moves to slot 1 and its index becomes 1. The index is read anew for each object,
        // since an earlier swap may have moved it.
        std::size_t index = o->m_ownerIndex;
        std::unique_ptr<SceneObject> owned = std::move(m_objects[index]);
        if (index + 1 != m_objects.size()) {
            m_objects[index] = std::move(m_objects.back());
            m_objects[index]->m_ownerIndex = index;
        }
        m_objects.pop_back();
        m_objectGraveyard.push_back(std::move(owned));
    }
    m_listsDirty = true;
}

void World::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The delay counts from the clock's current time: 0.5 s asked for at 10.0 falls due at 10.5.
    // The Ref allows the object to be destroyed earlier by other means; the entry then does
    // nothing.
    m_delayedDestroys.push_back(DelayedDestroy{m_clock.Time() + delaySeconds, m_nextDestroySeq++,
                                               m_clock.FrameCount(), Ref<SceneObject>(object)});
    std::push_heap(m_delayedDestroys.begin(), m_delayedDestroys.end(), DestroyLater{});
}

void World::Destroy(Component& component) {
    if (component.IsDestroyed() || component.m_destroying) {
        return;
    }
    DestroyComponentNow(component, true);
}

// The same order of steps as for an object, for one component. With `removeFromOwner` it moves
// from its owner's list to the graveyard; otherwise the owner's list keeps it.
void World::DestroyComponentNow(Component& c, bool removeFromOwner) {
    c.m_destroying = true;
    DeactivateComponent(c);
    if (c.m_awoken) {
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    m_scheduler.StopAll(c);
    m_scheduler.CancelInvokes(c);
    c.MarkDestroyed();
    if (removeFromOwner) {
        auto& list = c.m_owner->m_components;
        // Searched only after the hooks, which may have added components and so moved the list's
        // storage.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
        m_componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
    m_listsDirty = true;
}

template <class Hook>
void World::Deliver(SceneObject& receiver, std::string_view hookName, Hook hook) {
    if (!receiver.ActiveInHierarchy()) {
        return;
    }
    // By index and count at entry: a hook may add components, or destroy the receiver.
    std::size_t count = receiver.m_components.size();
    for (std::size_t i = 0; i < count && !receiver.IsDestroyed(); ++i) {
        Component& c = *receiver.m_components[i];
        // m_enabled is not asked: a disabled component that has been awake still receives these
        // messages, as long as its object is active.
        if (c.m_awoken && !c.IsDestroyed()) {
            Guard(c, hookName, [&] { hook(c); });
        }
    }
}

void World::SendTriggerEnter(SceneObject& receiver, Collider& other) {
    Deliver(receiver, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}

void World::SendTriggerExit(SceneObject& receiver, Collider& other) {
    Deliver(receiver, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
}

void World::SendCollisionEnter(SceneObject& receiver, Collider& other) {
    Deliver(receiver, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(other); });
}

// ---- lifecycle batches ----

World::LifecycleBatch::LifecycleBatch(World& world) : m_world(world) {
    ++m_world.m_batchDepth;
}

World::LifecycleBatch::~LifecycleBatch() {
    // Batches nest; only the outermost one activates what was collected, in order of registration.
    if (--m_world.m_batchDepth > 0) {
        return;
    }
    std::vector<Ref<Component>> pending;
    // Taken out first, because the depth is now 0 and a hook may open and close a batch of its
    // own, which would otherwise work on the same list.
    pending.swap(m_world.m_batchComponents);
    for (const Ref<Component>& ref : pending) {
        if (Component* c = ref.Get(); c && c->m_owner->ActiveInHierarchy()) {
            m_world.ActivateComponent(*c);
        }
    }
}

// ---- scenes ----

void World::UnloadActiveScene() {
    // The services are told while the scene's objects are still whole. The emptied scene stays
    // active until BeginScene replaces it.
    for (auto& [key, service] : m_services) {
        service->OnSceneUnloading(*this);
    }
    DestroyRoots(*m_activeScene);
}

void World::DestroyRoots(Scene& scene) {
    // In order, as the scene listed them. Erasing each root from the front of the list as it went
    // made a scene of n roots cost n² moves; the list is swept once instead. Meanwhile Find skips the
    // destroyed roots, and a root that a hook moved to another scene or made anew is kept right.
    const std::vector<SceneObject*> roots = scene.m_roots;
    // A hook may lead to a second call for the same scene. The inner call leaves the flag set and
    // the list unswept, so only the outermost one edits the list.
    const bool nested = scene.m_destroyingAll;
    scene.m_destroyingAll = true;
    for (SceneObject* root : roots) {
        if (root->m_scene == &scene) { // a hook may have made an earlier-listed root survive loads
            Destroy(*root);
        }
    }
    scene.m_destroyingAll = nested;
    if (!nested) {
        std::unordered_set<SceneObject*> kept;
        std::erase_if(scene.m_roots, [&scene, &kept](SceneObject* o) {
            const bool gone = o->IsDestroyed() || o->m_destroying || o->m_scene != &scene ||
                              o->m_transform.m_parent != nullptr;
            // A root that a hook re-parented and then made a root again is listed twice, since
            // DetachRoot removed nothing meanwhile; the first entry stays and the second goes.
            return gone || !kept.insert(o).second;
        });
    }
}

void World::BeginScene(const std::string& name, int buildIndex) {
    // The previous scene stays in m_sceneStore until FreeGraveyard, as destroyed objects in the
    // graveyard still point to it.
    m_sceneStore.push_back(std::make_unique<Scene>(name, buildIndex));
    m_activeScene = m_sceneStore.back().get();
}

// ---- the frame ----

void World::Step() {
    Step(m_clock.HeadlessFrameSeconds());
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void World::Step(double realSeconds) {
    ENGINE_ASSERT(!m_inFrame, "World::Step called from inside a frame");
    m_inFrame = true;
    const double gameSeconds = m_clock.BeginFrame(realSeconds);
    for (const FramePhaseInfo& info : kFrame) {
        RunPhase(info.phase, gameSeconds);
    }
    m_inFrame = false;
}

void World::RunPhase(FramePhase phase, double gameSeconds) {
    // Checked between phases, when no list is being walked. A service set during the last phase is
    // sorted in at the start of the next frame.
    if (m_phaseListsDirty) {
        SortPhaseLists();
    }
    switch (phase) {
    case FramePhase::Input:
        ForServices(phase, [this](Service& s) { s.OnFrameBegin(*this); });
        m_mainThread.Drain();
        return;
    case FramePhase::FixedSteps:
        RunFixedSteps(gameSeconds);
        return;
    case FramePhase::Start:
        RunStarts();
        return;
    case FramePhase::Update:
        RunUpdates();
        return;
    case FramePhase::Sequences:
        m_scheduler.RunDue();
        return;
    case FramePhase::Destruction:
        RunDelayedDestroys();
        return;
    case FramePhase::Gui:
        RunGui();
        return;
    case FramePhase::Late:
        ForServices(phase, [this](Service& s) { s.OnLate(*this); });
        return;
    case FramePhase::SceneSwitch:
        m_scenes.ProcessPending();
        return;
    case FramePhase::End:
        ForServices(phase, [this](Service& s) { s.OnFrameEnd(*this); });
        // Last of all, so that OnFrameEnd can still touch objects destroyed in this frame.
        FreeGraveyard();
        return;
    }
}

// Turns uneven frame times into steps of 0.02 s and carries the remainder over. At 1/60 s a frame,
// the first frame runs no step (0.0167), the second one (0.0333, leaving 0.0133); six frames make
// 0.1 s and five steps.
void World::RunFixedSteps(double gameSeconds) {
    constexpr double kStep = GameClock::kFixedStepSeconds;
    m_fixedAccumulator += gameSeconds;
    int steps = 0;
    // The small tolerance keeps 3 x (1/60 s) from losing a step to rounding.
    while (m_fixedAccumulator + 1e-9 >= kStep && steps < GameClock::kMaxFixedStepsPerFrame) {
        m_fixedAccumulator -= kStep;
        ++steps;
        m_clock.SetInFixedStep(true);
        std::size_t count = m_fixedList.size();
        // By index up to the count at entry: a hook may add components, which can move the list's
        // storage, and they wait for the next step. Nothing is removed from the list before
        // FreeGraveyard.
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = m_fixedList[i];
            if (c->m_started && c->m_enableCalled) {
                Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
            }
        }
        ForServices(FramePhase::FixedSteps,
                    [this](Service& s) { s.OnFixedStep(*this, GameClock::kFixedStepSeconds); });
        m_clock.SetInFixedStep(false);
    }
    if (steps == GameClock::kMaxFixedStepsPerFrame) {
        // After a frame that hit the limit, at most one step of backlog is kept: 0.5 s left over
        // becomes 0.02 s. The rest is dropped, so that one slow frame does not burden the
        // following ones.
        m_fixedAccumulator = std::min(m_fixedAccumulator, kStep);
    }
}

void World::RunStarts() {
    std::vector<Component*> queue;
    // Components enabled by a Start go into the emptied queue and get their own Start in the next
    // frame.
    queue.swap(m_startQueue);
    for (Component* c : queue) {
        if (c->IsDestroyed()) {
            continue;
        }
        // Cleared even when the component is disabled and gets no Start now; its next OnEnable can
        // then queue it again.
        c->m_startQueued = false;
        if (!c->m_started && c->m_enableCalled) {
            c->m_started = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::RunUpdates() {
    std::size_t count = m_updateList.size(); // components added during the pass wait for Start
    for (std::size_t i = 0; i < count; ++i) {
        // A destroyed component has had OnDisable, so m_enableCalled alone tells; reading the
        // anchor as well would cost a cache miss per component and frame.
        Component* c = m_updateList[i];
        if (c->m_started && c->m_enableCalled) {
            Guard(*c, "Update", [&] { c->Update(); });
        }
    }
}

void World::RunDelayedDestroys() {
    const double now = m_clock.Time();
    const std::int64_t frame = m_clock.FrameCount();
    while (!m_delayedDestroys.empty()) {
        const DelayedDestroy& top = m_delayedDestroys.front();
        // An entry made in this frame waits for a later one even if its time has come. The loop
        // stops at the first entry not ready, which keeps the order of due times.
        if (top.due > now || top.frame >= frame) {
            break;
        }
        // Copied, and the entry popped, before Destroy: `top` refers into the heap, which the pop
        // rearranges and a hook may extend with new delayed destroys.
        Ref<SceneObject> object = top.object;
        std::pop_heap(m_delayedDestroys.begin(), m_delayedDestroys.end(), DestroyLater{});
        m_delayedDestroys.pop_back();
        if (SceneObject* o = object.Get()) {
            Destroy(*o);
        }
    }
}

void World::RunGui() {
    ForServices(FramePhase::Gui, [this](Service& s) { s.OnGuiBegin(*this); });
    std::size_t count = m_guiList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_guiList[i];
        // Unlike Update, this does not wait for Start: a component enabled since the last
        // RunStarts already gets OnGUI.
        if (c->m_enableCalled) {
            Guard(*c, "OnGUI", [&] { c->OnGUI(); });
        }
    }
    ForServices(FramePhase::Gui, [this](Service& s) { s.OnGuiEnd(*this); });
}

void World::FreeGraveyard() {
    if (!m_listsDirty) {
        return;
    }
    auto dead = [](Component* c) { return c->IsDestroyed(); };
    // The pass lists and the start queue are cleaned before the graveyards, because the test reads
    // the components that the graveyards are about to free.
    std::erase_if(m_updateList, dead);
    std::erase_if(m_fixedList, dead);
    std::erase_if(m_guiList, dead);
    std::erase_if(m_startQueue, dead);
    m_componentGraveyard.clear();
    m_objectGraveyard.clear();
    // Scenes no object points to any more.
    std::erase_if(m_sceneStore, [this](const std::unique_ptr<Scene>& s) {
        return s.get() != m_activeScene && s.get() != m_persistentScene;
    });
    m_listsDirty = false;
}

} // namespace engine
