#pragma once
// The transform of a scene object: local position, rotation and scale under an optional parent.
// A root's world values are its local ones; a child's are computed from the parent chain when
// first read and kept until it or an ancestor moves or is re-parented. Conventions as in math.h:
// +Y up, +Z forward, left-handed, degrees.

#include "engine/math/math.h"

#include <cstddef>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *m_owner; }

    Vec3 Position() const { return WorldPose().position; }
    void SetPosition(Vec3 position);
    Quat Rotation() const { return WorldPose().rotation; }
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const; // degrees, Z then X then Y
    void SetEulerAngles(Vec3 degrees);
    Vec3 LossyScale() const;

    Vec3 LocalPosition() const { return m_local.position; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return m_local.rotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalScale() const { return m_local.scale; }
    void SetLocalScale(Vec3 scale);
    // Position and rotation in one step (one notification to a rigid body).
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const; // world +Z of this transform
    Vec3 Up() const;
    Vec3 Right() const;

    // Turns so that Forward() points at `target`, with Up() as near to `worldUp` as it can be.
    void LookAt(Vec3 target, Vec3 worldUp = math::kUp);
    // Rotates position and orientation about `axis` (world) through `point` by `degrees`.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Rotates by `degrees` about `axis`, given in local axes (Space::Self) or world axes.
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    // Rotates by Euler angles (Z, then X, then Y).
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Translate(Vec3 offset, Space space = Space::Self);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Mat4 LocalToWorldMatrix() const;

    Transform* Parent() const { return m_parent; }
    // Re-parents keeping the world pose unless `keepWorldPose` is false. nullptr makes it a root.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return m_children.size(); }
    Transform& Child(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    // Called whenever the world pose of this transform changes (rigid bodies follow it).
    // The engine keeps one listener per transform; set by the physics layer.
    using PoseListener = void (*)(void* context, Transform& changed);
    void SetPoseListener(PoseListener listener, void* context) {
        m_listener = listener;
        m_listenerContext = context;
    }

private:
    friend class SceneObject;
    friend class World;
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    const Pose& WorldPose() const { return m_parent ? ChildWorldPose() : m_local; }
    const Pose& ChildWorldPose() const;
    // After any change of the local pose or the parent: the cached world poses of this transform
    // and everything below it are stale, then the listeners hear of it, top down.
    void NotifyPoseChanged();
    void InvalidateWorldPose();
    void InvalidateBelow();
    void NotifyListeners();

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Pose m_local;
    PoseListener m_listener = nullptr;
    void* m_listenerContext = nullptr;
    // A child's world pose as last computed; unused for a root. A stale transform has only stale
    // transforms below it (one is computed after its parent), so invalidation stops at the first
    // stale one it meets.
    mutable Pose m_world;
    mutable bool m_worldStale = true;
};

} // namespace engine
