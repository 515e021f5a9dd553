#pragma once
// The transform of a scene object: local position, rotation and scale under an optional parent.
// World values are computed from the parent chain on demand. Conventions as in math.h: +Y up,
// +Z forward, left-handed, degrees.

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

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const; // degrees, Z then X then Y
    void SetEulerAngles(Vec3 degrees);
    Vec3 LossyScale() const;

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalScale() const { return m_localScale; }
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
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Pose WorldPose() const;
    void NotifyPoseChanged();

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    PoseListener m_listener = nullptr;
    void* m_listenerContext = nullptr;
};

} // namespace engine
