// Colliders in the simulation: each finds the body it belongs to (its own object or an ancestor),
// joins its compound shape or stands alone as a static collider or a trigger.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

// Turns collider components into Bullet shapes and, for triggers and colliders without a body,
// into Bullet objects of their own. AddCollider only queues a collider; Sync later builds its
// shape, looks for a body with FindBody, and either attaches it or makes a lone object. A solid
// attached to a body gets no object: it joins the body's list and takes effect when the body is
// rebuilt. Detach returns a collider to the queue to go through the same path again, while
// RemoveCollider ends its life.
void ApplyMaterial(btCollisionObject& object, const Collider& collider) {
    object.setFriction(std::max(collider.friction, 0.0f));
    object.setRestitution(std::clamp(collider.bounciness, 0.0f, 1.0f));
}

// Scale is taken absolute, so mirrored objects keep positive sizes, and kMinExtent stops a zero
// size from giving a flat shape. Sync calls this only while a collider has no shape, so a later
// change of scale does not by itself resize it.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
    const Vec3 scale = glm::abs(collider.GetTransform().LossyScale());
    const ColliderGeometry g = collider.Geometry();
    switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
        const Vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, Vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps a margin inside boxes (0.04 m); a thin box needs a thinner one.
        const float thinnest = std::min({half.x, half.y, half.z});
        // At 0.2 the formula gives 0.04, so the margin does not jump at the limit; a half extent
        // of 0.05 gets 0.01. Bullet keeps the outer size when the margin changes.
        if (thinnest < 0.2f) {
            box->setMargin(thinnest * 0.2f);
        }
        return box;
    }
    case ColliderGeometry::Kind::Sphere: {
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float radius =
            std::max(std::fabs(g.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
        return std::make_unique<btSphereShape>(radius);
    }
    case ColliderGeometry::Kind::Capsule: {
        const int axis = std::clamp(g.axis, 0, 2);
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // The radius comes first because the height includes both caps: at scale 1, height 2 and
        // radius 0.5 leave 1 between the centres, while height 0.8 clamps to 0 and gives a ball.
        const float radius = std::max(std::fabs(g.radius) * across, kMinExtent);
        // Bullet's capsule height is the distance between the centres of its two end spheres.
        const float between = std::max(std::fabs(g.height) * scale[axis] - 2.0f * radius, 0.0f);
        switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, between);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, between);
        default:
            return std::make_unique<btCapsuleShape>(radius, between);
        }
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// The state is owned by m_colliders; the component, the link and the queue hold plain pointers to
// it, which RemoveCollider has to clear.
void Simulation::AddCollider(Collider& component) {
    ENGINE_ASSERT(!Access::State(component), "Collider enabled twice");
    auto owned = std::make_unique<ColliderState>();
    ColliderState& s = *owned;
    s.kind = Entry::Kind::Collider;
    s.simulation = this;
    s.collider = &component;
    // MakePair leaves 31 bits for the lower number, and MakeObject stores it as an int in which
    // negative means no single collider.
    ENGINE_ASSERT(m_nextSeq < (1u << 31),
                  "more than two thousand million colliders made in one physics world");
    s.seq = m_nextSeq++;
    s.pending = true;
    Access::SetState(component, &s);
    LinkOf(component.Owner()).colliders.push_back(&s);
    m_pending.push_back(&s);
    m_colliders.push_back(std::move(owned));
}

void Simulation::RemoveCollider(ColliderState& s) {
    // Pairs dropped here raise no exit event, because DeliverEvents no longer finds them among the
    // old ones.
    std::erase_if(m_touching, [&](Pair p) { return PairLo(p) == s.seq || PairHi(p) == s.seq; });
    if (s.pending) {
        std::erase(m_pending, &s);
    }
    // The object leaves the world while the shape it points to still exists.
    RemoveObject(s);
    if (BodyState* b = s.body) {
        s.body = nullptr;
        if (s.trigger) {
            std::erase(b->triggers, &s);
        } else {
            std::erase(b->solids, &s);
            Rebuild(*b); // at once: the body's shape refers to this collider's
        }
    }
    if (auto it = m_links.find(&s.collider->Owner()); it != m_links.end()) {
        std::erase(it->second->colliders, &s);
        DropLinkIfEmpty(*it->second);
    }
    Access::SetState(*s.collider, nullptr);
    // This destroys `s`, so it has to stay the last step.
    std::erase_if(m_colliders, [&](const std::unique_ptr<ColliderState>& p) { return p.get() == &s; });
}

// The nearest body wins. A RigidBody without state is passed over and the search goes on upwards;
// null means the collider stands alone.
BodyState* Simulation::FindBody(const Collider& component) const {
    for (const SceneObject* o = &component.Owner(); o; o = o->Parent()) {
        if (const RigidBody* rb = o->GetComponent<RigidBody>()) {
            if (BodyState* b = Access::State(*rb)) {
                return b;
            }
        }
    }
    return nullptr;
}

void Simulation::CaptureColliders(BodyState& body) {
    SceneObject* root = &body.component->Owner();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != root) {
            if (const RigidBody* rb = o->GetComponent<RigidBody>(); rb && Access::State(*rb)) {
                continue; // that body keeps its own colliders
            }
        }
        if (auto it = m_links.find(o); it != m_links.end()) {
            for (ColliderState* s : it->second->colliders) {
                // Colliders with no body count too, so lone ones below a new body are queued to
                // join it. Detach leaves the link's list alone, so this loop may go on.
                if (s->body != &body) {
                    Detach(*s);
                }
            }
        }
        for (Transform* child : o->GetTransform().Children()) {
            stack.push_back(&child->Owner());
        }
    }
}

// Shape, trigger flag and seq survive, and so do the pairs in m_touching: a collider still
// touching after it changes body raises no second entry.
void Simulation::Detach(ColliderState& s) {
    RemoveObject(s);
    if (BodyState* b = s.body) {
        s.body = nullptr;
        if (s.trigger) {
            std::erase(b->triggers, &s);
        } else {
            std::erase(b->solids, &s);
            Rebuild(*b); // at once: the old body's shape must not keep this collider's
        }
    }
    s.childIndex = -1;
    if (!s.pending) {
        s.pending = true;
        m_pending.push_back(&s);
    }
}

void Simulation::Attach(ColliderState& s, BodyState& b) {
    // Set before MakeObject, which chooses between kinematic and static by it.
    s.body = &b;
    if (s.trigger) {
        b.triggers.push_back(&s);
        MakeObject(s); // placed by the body's rebuild
    } else {
        b.solids.push_back(&s);
    }
    // Only marked here: Sync rebuilds after its whole queue, so ten colliders joining one body
    // cost one rebuild.
    b.shapeDirty = true;
    m_anyDirty = true;
}

void Simulation::MakeObject(ColliderState& s) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    ApplyMaterial(*object, *s.collider);
    object->setUserPointer(&s);
    object->setUserIndex(static_cast<int>(s.seq));
    object->setUserIndex2(s.trigger ? 1 : 0);
    int flags = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (s.body) {
        // A trigger of a body: moved with it, like a kinematic part.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setWorldTransform(s.body->body->getWorldTransform() * s.local);
        // Bullet skips a pair when both objects are inactive, so a body's trigger stays active to
        // keep meeting resting ones.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setWorldTransform(ColliderFrame(*s.collider));
        // As Bullet does for its static bodies: sleeping bodies resting on it are left alone.
        object->forceActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    // Bullet takes the object's bounds from its shape and transform on adding, so both are set by
    // now.
    m_world->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.object = std::move(object);
}

// Does nothing for a collider without an object, such as a body's solid or one still queued, so
// callers need not check.
void Simulation::RemoveObject(ColliderState& s) {
    if (s.object) {
        m_world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

} // namespace engine::physics_internal
