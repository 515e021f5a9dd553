// Poses and links: a transform written by the game moves its body or collider at once (the level
// start and the boarding pose rely on it), and a body's pose after a step is written back.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace engine::physics_internal {

Simulation::Link& Simulation::LinkOf(SceneObject& object) {
    auto& slot = m_links[&object];
    if (!slot) {
        slot = std::make_unique<Link>();
        slot->simulation = this;
        slot->object = &object;
        object.GetTransform().SetPoseListener(&Simulation::OnPoseChanged, slot.get());
    }
    return *slot;
}

void Simulation::DropLinkIfEmpty(Link& link) {
    if (link.body || !link.colliders.empty()) {
        return;
    }
    link.object->GetTransform().SetPoseListener(nullptr, nullptr);
    m_links.erase(link.object);
}

void Simulation::OnPoseChanged(void* context, Transform&) {
    auto* link = static_cast<Link*>(context);
    link->simulation->PoseChanged(*link);
}

void Simulation::PoseChanged(Link& link) {
    if (m_writingBack) {
        return; // the step writing a body's pose back to its transform
    }
    if (link.body) {
        Teleport(*link.body);
    }
    for (ColliderState* s : link.colliders) {
        if (s->pending) {
            continue;
        }
        if (s->body) {
            if (s->body == link.body) {
                continue; // on the body's own object: it moves with the body
            }
            // Below a body: re-parented elsewhere, or moved against the body.
            if (FindBody(*s->collider) != s->body) {
                Detach(*s);
                continue;
            }
            const btTransform local = BodyFrame(*s->body->component).inverse() * ColliderFrame(*s->collider);
            if (!NearlyEqual(local, s->local)) {
                s->body->shapeDirty = true;
                m_anyDirty = true;
            }
        } else if (s->object) {
            if (FindBody(*s->collider)) {
                Detach(*s); // now below a body: it joins it at the next sync
                continue;
            }
            s->object->setWorldTransform(ColliderFrame(*s->collider));
            UpdateAabb(*s->object);
        }
    }
}

void Simulation::FollowBody(BodyState& b) {
    for (ColliderState* s : b.triggers) {
        if (s->object) {
            s->object->setWorldTransform(b.body->getWorldTransform() * s->local);
            UpdateAabb(*s->object);
        }
    }
}

void Simulation::UpdateAabb(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) {
        m_world->updateSingleAabb(&object);
    }
}

} // namespace engine::physics_internal
