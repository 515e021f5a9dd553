/*
 * Stores each transform's local pose and derives a child's world pose from its parent chain on
 * demand. World-space setters convert their values into the parent's space, store them as local
 * ones, then mark cached poses stale before listeners are called. Reads go through WorldPose, so
 * moving a subtree recomputes nothing until a pose is asked for. Re-parenting changes the links
 * first, then the local pose, and last runs the world's hook and the listeners.
 */
#include "engine/scene/transform.h"

#include "engine/base/assert.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

// Needs a parent. A stale pose asks the parent first, which recurses up to the nearest fresh
// ancestor or the root. With an unrotated parent at x = 10 and scale 2, a local x of 1 gives 10 +
// 2 * 1 = 12.
const Transform::Pose& Transform::ChildWorldPose() const {
    if (m_worldStale) {
        const Pose& p = m_parent->WorldPose();
        m_world = {p.position + p.rotation * (p.scale * m_local.position), p.rotation * m_local.rotation,
                   p.scale * m_local.scale};
        m_worldStale = false;
    }
    return m_world;
}

void Transform::NotifyPoseChanged() {
    InvalidateWorldPose(); // first, so that a listener reading any pose below reads it afresh
    NotifyListeners();
}

// Goes on to the children even if this transform is already stale, unlike InvalidateBelow: a root
// never clears its flag, so stopping here would leave its children with outdated poses.
void Transform::InvalidateWorldPose() {
    m_worldStale = true;
    for (Transform* child : m_children) {
        child->InvalidateBelow();
    }
}

void Transform::InvalidateBelow() {
    if (m_worldStale) {
        return;
    }
    m_worldStale = true;
    for (Transform* child : m_children) {
        child->InvalidateBelow();
    }
}

// Visits the whole subtree, stale or not. The loops hold iterators into m_children, so a listener
// must not add or remove children of a transform being walked.
void Transform::NotifyListeners() {
    if (m_listener) {
        m_listener(m_listenerContext, *this);
    }
    for (Transform* child : m_children) {
        child->NotifyListeners();
    }
}

namespace {
// The local values that put a transform at a world position and rotation under `parent`.
Vec3 LocalPositionUnder(const Transform& parent, Vec3 position) {
    // Undoes ChildWorldPose in reverse order: offset, rotation, scale. Every component of the
    // parent's scale must be non-zero.
    Vec3 local = glm::inverse(parent.Rotation()) * (position - parent.Position());
    return local / parent.LossyScale();
}
Quat LocalRotationUnder(const Transform& parent, Quat rotation) {
    // Normalized so that rounding errors don't build up over repeated conversions.
    return glm::normalize(glm::inverse(parent.Rotation()) * rotation);
}
} // namespace

void Transform::SetPosition(Vec3 position) {
    m_local.position = m_parent ? LocalPositionUnder(*m_parent, position) : position;
    NotifyPoseChanged();
}

void Transform::SetRotation(Quat rotation) {
    m_local.rotation = m_parent ? LocalRotationUnder(*m_parent, rotation) : rotation;
    NotifyPoseChanged();
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    if (m_parent) {
        m_local.position = LocalPositionUnder(*m_parent, position);
        m_local.rotation = LocalRotationUnder(*m_parent, rotation);
    } else {
        m_local.position = position;
        m_local.rotation = rotation;
    }
    NotifyPoseChanged(); // one notification for both changes
}

Vec3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}

void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(math::Euler(degrees));
}

Vec3 Transform::LossyScale() const {
    return WorldPose().scale;
}

void Transform::SetLocalPosition(Vec3 position) {
    m_local.position = position;
    NotifyPoseChanged();
}

void Transform::SetLocalRotation(Quat rotation) {
    m_local.rotation = rotation;
    NotifyPoseChanged();
}

void Transform::SetLocalScale(Vec3 scale) {
    m_local.scale = scale;
    NotifyPoseChanged();
}

Vec3 Transform::Forward() const {
    return Rotation() * math::kForward;
}
Vec3 Transform::Up() const {
    return Rotation() * math::kUp;
}
Vec3 Transform::Right() const {
    return Rotation() * math::kRight;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - Position();
    // The squared length is compared, so the cut-off is a distance of 1e-10.
    if (glm::dot(d, d) < 1e-20f) {
        return; // already there: no direction to look along
    }
    SetRotation(math::LookRotation(d, worldUp));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // For a root this refers to m_local itself, so both results are computed before either is
    // written.
    const Pose& p = WorldPose();
    Vec3 position = point + q * (p.position - point);
    Quat rotation = glm::normalize(q * p.rotation);
    SetPositionAndRotation(position, rotation);
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = math::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(glm::normalize(m_local.rotation * q));
    } else {
        SetRotation(glm::normalize(q * Rotation()));
    }
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat q = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(glm::normalize(m_local.rotation * q));
    } else {
        SetRotation(glm::normalize(q * Rotation()));
    }
}

void Transform::Translate(Vec3 offset, Space space) {
    if (space == Space::Self) {
        // The offset is rotated but not scaled: (0, 0, 1) moves one world unit along Forward() at
        // any scale.
        SetPosition(Position() + Rotation() * offset);
    } else {
        SetPosition(Position() + offset);
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Pose& p = WorldPose();
    return p.position + p.rotation * (p.scale * local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Pose& p = WorldPose();
    return (glm::inverse(p.rotation) * (world - p.position)) / p.scale;
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return Rotation() * local;
}

Mat4 Transform::LocalToWorldMatrix() const {
    const Pose& p = WorldPose();
    Mat4 m = glm::mat4_cast(p.rotation);
    // Scaling the columns applies scale before rotation, matching TransformPoint.
    m[0] *= p.scale.x;
    m[1] *= p.scale.y;
    m[2] *= p.scale.z;
    m[3] = Vec4(p.position, 1.0f);
    return m;
}

Transform& Transform::Child(std::size_t index) const {
    ENGINE_ASSERT(index < m_children.size(), "child index out of range: check ChildCount() first");
    return *m_children[index];
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) {
        t = t->m_parent;
    }
    return *t;
}

// A transform counts as its own child, so the assert in SetParent also rejects parenting to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == m_parent) {
        return;
    }
    ENGINE_ASSERT(!parent || !parent->IsChildOf(*this), "SetParent would make an object its own ancestor");
    // A copy, since the pose it comes from is overwritten below.
    const Pose before = WorldPose();
    Transform* oldParent = m_parent;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        // Relies on m_parent and the parent's m_children always agreeing; the remaining siblings
        // keep their order.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    }
    InvalidateWorldPose(); // computed under the old parent; the hooks below may read it
    if (keepWorldPose) {
        PoseListener listener = m_listener;
        // Mutes only this transform's listener, which then hears one change at the end; listeners
        // below still hear both writes.
        m_listener = nullptr;
        SetPosition(before.position);
        SetRotation(before.rotation);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally.
        m_local.scale = before.scale / parentScale;
        InvalidateWorldPose(); // a listener below may have read it between the two writes
        m_listener = listener;
    }
    // Runs once links and pose are final, but before this transform's listener; oldParent is null
    // if it was a root.
    m_owner->GetWorld().AfterReparent(*m_owner, oldParent);
    NotifyPoseChanged();
}

} // namespace engine
