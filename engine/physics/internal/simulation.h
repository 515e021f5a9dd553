#pragma once
// Inside the physics world: the Bullet objects behind rigid bodies and colliders. Only the
// engine's physics and vehicle sources include this header; no public header names a Bullet type.
//
// Ownership: the Simulation owns one BodyState per enabled RigidBody and one ColliderState per
// enabled Collider; the components point at their state while it exists. Structural changes
// (a collider enabled, a body enabled) are resolved lazily at the next Sync (before each step and
// each ray cast), so a scene load that adds a bus collider by collider builds its shape once.

#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_set.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class WakeOnApproach;
class World;

namespace physics_internal {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}

class Simulation;
struct BodyState;

// What a Bullet collision object stands for; its user pointer points at one of these.
struct Entry {
    enum class Kind : std::uint8_t { Body, Collider };
    Kind kind = Kind::Body;
    Simulation* simulation = nullptr;
};

// Every collision object also carries, for the per-step contact scan, the seq of the one collider
// it stands for (user index; -1 for a compound or empty body shape) and whether that is a trigger
// (user index 2).
struct ColliderState : Entry {
    Collider* collider = nullptr;
    std::uint32_t seq = 0; // creation order: the key of the stable event order
    bool trigger = false;
    bool pending = true;                     // waits for the next Sync to find its body
    std::unique_ptr<btCollisionShape> shape; // made (and `trigger` read) at its first Sync
    // Its own collision object: a static collider, or a trigger (which follows its body, if any).
    std::unique_ptr<btCollisionObject> object;
    BodyState* body = nullptr;
    int childIndex = -1;                            // solid colliders: position in the body's shape
    btTransform local = btTransform::getIdentity(); // pose in the body's mass frame
};

struct VehicleState {
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::unique_ptr<WheelSet> wheels; // the public face of this state
};

struct BodyState : Entry {
    RigidBody* component = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // when the shape is more than one plain collider
    std::vector<ColliderState*> solids;        // by seq; index = child index in the shape
    std::vector<ColliderState*> triggers;      // by seq
    btVector3 pendingForce{0, 0, 0};           // newtons for the next fixed step
    btTransform preStep = btTransform::getIdentity();
    btVector3 preLinear{0, 0, 0};  // m/s before the current step, for how hard new contacts met
    btVector3 preAngular{0, 0, 0}; // rad/s
    int constraints = 0;           // the component's, kept here for the step's loops
    bool dynamic = true;           // neither kinematic nor static
    bool shapeDirty = true;
    bool wasAwake = true; // before the current step
    bool forced = false;  // listed in the simulation's forced bodies for this step
    std::unique_ptr<VehicleState> vehicle;
};

// Friend of the components: reads and sets their state pointers.
struct Access {
    static BodyState* State(const RigidBody& body);
    static ColliderState* State(const Collider& collider);
    static void SetState(RigidBody& body, BodyState* state);
    static void SetState(Collider& collider, ColliderState* state);
    static void KeepVelocity(RigidBody& body, Vec3 velocity, Vec3 angularVelocity);
};

class Simulation {
public:
    explicit Simulation(const PhysicsSettings& settings);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    void AddBody(RigidBody& component);
    void RemoveBody(BodyState& state);
    void AddCollider(Collider& component);
    void RemoveCollider(ColliderState& state);

    // Mass, kinematic flag, gravity, drag and sleeping, from the component.
    void ApplyBodySettings(BodyState& state);
    void ApplyConstraints(BodyState& state);
    // Moves the body to its object's transform, keeping its velocity.
    void Teleport(BodyState& state);
    // `force` (newtons, world axes) acts over the next fixed step.
    void AddForce(BodyState& state, const btVector3& force);
    // The body's shape is laid out again at the next Sync.
    void MarkShapeDirty(BodyState& state) {
        state.shapeDirty = true;
        m_anyDirty = true;
    }

    // Resolves pending colliders and rebuilds changed body shapes.
    void Sync();
    void Step(World& world, float seconds);
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                      QueryTriggers triggers);
    // How a pair of solid colliders that began touching in the last step met (PhysicsWorld::NewContact).
    std::optional<ContactInfo> NewContact(const ColliderState* self, const BodyState* selfBody,
                                          const ColliderState& other) const;

    // The vehicle on a body: made by the car controller, removed with the body. Its wheels act
    // before each Bullet step.
    VehicleState* Vehicle(BodyState& state) { return state.vehicle.get(); }
    VehicleState& CreateVehicle(BodyState& state, std::unique_ptr<btVehicleRaycaster> raycaster,
                                std::unique_ptr<btRaycastVehicle> vehicle);
    void DestroyVehicle(BodyState& state);

    // Scenery that wakes when something moving comes near (wake_on_approach.h): it stands in these
    // world bounds (already grown by its reach); it is simulated now, and watched for its rest; it
    // is gone.
    void WatchResting(WakeOnApproach& owner, Vec3 lo, Vec3 hi);
    void WatchAwake(WakeOnApproach& owner);
    void ForgetResting(WakeOnApproach& owner);

    btDiscreteDynamicsWorld& Dynamics() { return *m_world; }
    const PhysicsSettings& Settings() const { return m_settings; }
    void SetGravity(Vec3 gravity);
    std::int64_t Steps() const { return m_steps; }
    std::size_t BodyCount() const { return m_bodies.size(); }
    std::size_t ColliderCount() const { return m_colliders.size(); }

    // The body's mass frame in the world: the object's pose moved to its centre of mass.
    static btTransform BodyFrame(const RigidBody& component);
    // The collider's shape pose in the world (scaled centre offset applied).
    static btTransform ColliderFrame(const Collider& component);
    // The nearest hit along from -> to that `accept` takes (called with the object and, for a
    // compound shape, the part index, else -1). Exact for boxes, spheres and capsules, at any size
    // (Bullet's own ray test is iterative and drifts on large boxes). A ray that starts inside a
    // shape does not hit it.
    struct RayResult {
        const btCollisionObject* object = nullptr;
        int part = -1;
        btScalar fraction = 1;     // along from -> to
        btVector3 normal{0, 1, 0}; // world, unit
    };
    using RayAccept = bool (*)(void* context, const btCollisionObject& object, int part);
    bool CastRay(const btVector3& from, const btVector3& to, RayAccept accept, void* context,
                 RayResult& out) const;

    // The collider a contact point or ray hit on `object` names; `childIndex` is Bullet's part index.
    static ColliderState* Resolve(const btCollisionObject* object, int childIndex);
    static bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b);

private:
    // The physics components of one object, behind its transform's pose listener.
    struct Link {
        Simulation* simulation = nullptr;
        SceneObject* object = nullptr;
        BodyState* body = nullptr;
        std::vector<ColliderState*> colliders;
    };
    // A touching pair of colliders: (lower seq << 33) | (higher seq << 1) | trigger. Sorting the
    // keys orders pairs by their colliders' creation; a pair's trigger bit never changes.
    using Pair = std::uint64_t;
    static Pair MakePair(std::uint32_t a, std::uint32_t b, bool trigger);
    static std::uint32_t PairLo(Pair p) { return static_cast<std::uint32_t>(p >> 33); }
    static std::uint32_t PairHi(Pair p) { return static_cast<std::uint32_t>((p >> 1) & 0xFFFFFFFFu); }
    static bool PairIsTrigger(Pair p) { return (p & 1u) != 0; }
    ColliderState* BySeq(std::uint32_t seq) const;

    static void OnPoseChanged(void* context, Transform& changed);
    void PoseChanged(Link& link);
    Link& LinkOf(SceneObject& object);
    void DropLinkIfEmpty(Link& link);

    BodyState* FindBody(const Collider& component) const;
    void CaptureColliders(BodyState& body);
    void Detach(ColliderState& state);
    void Attach(ColliderState& state, BodyState& body);
    void MakeObject(ColliderState& state);
    void RemoveObject(ColliderState& state);
    void Rebuild(BodyState& body);
    void FollowBody(BodyState& body);
    void UpdateAabb(btCollisionObject& object);

    // Before a step: wakes the resting scenery that moving bodies come near. After it: puts back to
    // rest what has woken and come to rest with nothing moving near.
    void WakeApproached();
    void RestSettled();

    void GatherPairs(std::vector<Pair>& out) const;
    // The points of the pairs among `entries` (solid ones that began touching), into m_newContacts.
    void MeasureNewContacts(const std::vector<Pair>& entries);
    void DeliverEvents(World& world);
    void RestoreFrozen(BodyState& body);

    PhysicsSettings m_settings;
    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btCollisionShape> m_emptyShape;

    std::vector<std::unique_ptr<BodyState>> m_bodies;        // in the order enabled
    std::vector<std::unique_ptr<ColliderState>> m_colliders; // in the order enabled, so by seq
    std::vector<ColliderState*> m_pending;
    std::vector<BodyState*> m_forced;   // bodies with a force for this step, in the order pushed
    std::vector<BodyState*> m_vehicles; // bodies with a vehicle, in the order made
    // Looked up by object, never iterated, so its order cannot reach the simulation.
    std::unordered_map<const SceneObject*, std::unique_ptr<Link>> m_links;
    std::vector<Pair> m_touching; // sorted; the pairs touching after the last step
    std::vector<Pair> m_scan;     // this step's pairs (kept to reuse its memory)
    // The solid pairs that began touching in the last step and how they met, by pair.
    struct MeasuredContact {
        Pair pair = 0;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0}; // from the pair's higher seq collider towards its lower one's
        btScalar closingSpeed = -1;
    };
    std::vector<MeasuredContact> m_newContacts;
    // Resting scenery: a tree of the bounds of what stands, and what is awake, in the order woken.
    struct RestingEntry {
        WakeOnApproach* owner = nullptr;
        std::uint64_t order = 0; // first watched: the order they wake in, whatever the tree's
        btDbvtNode* leaf = nullptr;
        btDbvtVolume bounds;
        bool awake = false;
    };
    std::unordered_map<const WakeOnApproach*, std::unique_ptr<RestingEntry>> m_resting; // never iterated
    std::vector<RestingEntry*> m_awakeScenery;
    std::vector<btDbvtVolume> m_movers; // this step's moving bodies' bounds, stretched along their way
    btDbvt m_restingTree;
    std::uint64_t m_nextRestingOrder = 0;
    std::uint32_t m_nextSeq = 0;
    std::int64_t m_steps = 0;
    bool m_anyDirty = false;
    bool m_writingBack = false;
};

constexpr float kMinExtent = 0.001f; // metres: the smallest shape Bullet is given
constexpr btScalar kPoseTolerance = 1e-5f;

inline bool NearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) {
        return false;
    }
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1 - kPoseTolerance;
}

inline bool IsIdentity(const btTransform& t) {
    return NearlyEqual(t, btTransform::getIdentity());
}

inline bool IsDynamic(const BodyState& b) {
    return b.dynamic;
}

// The Bullet shape of a collider at its object's present scale, and its friction and bounciness
// on the object that carries it (simulation_colliders.cpp).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider);
void ApplyMaterial(btCollisionObject& object, const Collider& collider);

} // namespace physics_internal
} // namespace engine
