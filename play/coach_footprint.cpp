/*
 * Turns a coach's solid box colliders into one ground rectangle: the object tree is walked once,
 * widening two bounds in the coach's frame, and distances are then measured from the stored
 * rectangle alone.
 */
#include "play/coach_footprint.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <functional>

CoachFootprint CoachFootprint::Of(const engine::SceneObject& coach) {
    // The bounds start inside out, so the first corner sets both.
    engine::Vec2 lo{1e9f};
    engine::Vec2 hi{-1e9f};
    const engine::Transform& frame = coach.GetTransform();
    const std::function<void(const engine::SceneObject&)> visit = [&](const engine::SceneObject& object) {
        for (const engine::BoxCollider* box : object.GetComponents<engine::BoxCollider>()) {
            if (box->isTrigger) {
                continue;
            }
            const engine::Transform& t = object.GetTransform();
            for (float sx : {-0.5f, 0.5f}) {
                for (float sz : {-0.5f, 0.5f}) {
                    const engine::Vec3 corner =
                        box->center + engine::Vec3(box->size.x * sx, 0.0f, box->size.z * sz);
                    // Through world space into the coach's frame, so where the coach stands or
                    // faces makes no difference.
                    const engine::Vec3 local = frame.InverseTransformPoint(t.TransformPoint(corner));
                    lo = glm::min(lo, engine::Vec2(local.x, local.z));
                    hi = glm::max(hi, engine::Vec2(local.x, local.z));
                }
            }
        }
        for (const engine::Transform* child : object.GetTransform().Children()) {
            visit(child->Owner());
        }
    };
    visit(coach);
    CoachFootprint footprint;
    // With no solid box the bounds are still inside out, and the default size stays.
    if (hi.x > lo.x && hi.y > lo.y) {
        footprint.centre = (lo + hi) * 0.5f;
        footprint.size = hi - lo;
    }
    return footprint;
}

float CoachFootprint::DistanceTo(engine::Vec2 local) const {
    // Half of a 2.5 by 12 footprint is (1.25, 6): a point at (4.25, 10) from the centre leaves (3,
    // 4), so 5 metres.
    const engine::Vec2 outside = glm::max(glm::abs(local - centre) - size * 0.5f, engine::Vec2(0.0f));
    return glm::length(outside);
}
