/*
 * Turns each hold into one position step and a clamp, both through the object's transform. The
 * level looked up on enable is only kept for Level() and takes no part in the movement.
 */
#include "controls/MovementController.h"

#include "controls/internal/current_level.h"
#include "engine/scene/transform.h"

namespace {

constexpr float kMinX = -0.25f;
constexpr float kMaxX = 0.1f;
constexpr float kMinY = 1.1f;
constexpr float kMaxY = 1.6f;

} // namespace

void MovementController::OnEnable() {
    _levelProperties = engine::Ref<LevelProperties>(controls_internal::FindCurrentLevel(*this));
}

void MovementController::OnTapBegain() {}

void MovementController::OnTapEnd() {}

void MovementController::OnTapHold(engine::Vec2 pos) {
    if (!actionRequired) {
        return;
    }
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    if (p.x >= kMinX && p.x <= kMaxX && p.y >= kMinY && p.y <= kMaxY) {
        // With the default speedModifier of -0.04, pos (2, 1) adds 0.08 to x and takes 0.04 from
        // y; x 0.05 becomes 0.13, which the clamp below brings back to 0.1.
        t.SetPosition({p.x - speedModifier * pos.x, p.y + speedModifier * pos.y, p.z});
    }
    // Each clamp tests the position as the one before left it.
    const engine::Vec3 before = t.Position();
    p = before;
    if (p.x >= kMaxX) {
        p.x = kMaxX;
    }
    if (p.x <= kMinX) {
        p.x = kMinX;
    }
    if (p.y >= kMaxY) {
        p.y = kMaxY;
    }
    if (p.y <= kMinY) {
        p.y = kMinY;
    }
    if (p != before) {
        t.SetPosition(p);
    }
}
