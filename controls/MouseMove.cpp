/*
 * Moves its object toward the point under the pointer. While the button is held, Update refreshes
 * the target first and moves second, so a new target takes effect in the same frame; after release
 * the object carries on until it arrives.
 */
#include "controls/MouseMove.h"

#include "controls/debug_draw.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/media/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

void MouseMove::Start() {
    targetPos = GetTransform().Position();
    isMoving = false;
}

void MouseMove::Update() {
    const engine::Input* input = GetWorld().Find<engine::Input>();
    if (input && input->GetMouseButton(MOUSE)) {
        SetTarggetPosition();
    }
    if (isMoving) {
        MoveObject();
    }
}

void MouseMove::SetTarggetPosition() {
    engine::World& world = GetWorld();
    // The plane passes through the object itself, so a hit lies at its current height and the
    // movement stays level.
    const engine::Plane ground(engine::math::kUp, GetTransform().Position());
    if (const engine::Camera* main = engine::Camera::Main(world)) {
        const engine::Ray ray = main->ScreenPointToRay(world.Get<engine::Input>().MousePosition());
        float enter = 0.0f;
        // A ray that misses the plane leaves the previous target in force.
        if (ground.Raycast(ray, enter)) {
            targetPos = ray.GetPoint(enter);
        }
    }
    isMoving = true;
}

void MouseMove::MoveObject() {
    engine::Transform& transform = GetTransform();
    transform.LookAt(targetPos, engine::math::kUp);
    // MoveTowards does not overshoot: with 0.02 left and a step of 0.05 it lands on the target.
    const engine::Vec3 moved =
        engine::math::MoveTowards(transform.Position(), targetPos, speed * GetWorld().Clock().DeltaTime());
    transform.SetPosition(moved);
    const engine::Vec3 gap = targetPos - moved;
    // Compares squared length, so 1e-10 means a distance of 0.00001.
    if (glm::dot(gap, gap) < 1e-10f) {
        isMoving = false;
    }
    if (DebugDraw* debug = DebugDraw::Of(GetWorld())) {
        debug->Line(moved, targetPos, engine::Color::Red());
    }
}
