/*
 * Applies one rotation per set flag each frame, with the angle scaled by frame time so that the
 * rate does not depend on the frame rate.
 */
#include "controls/Rotator.h"

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

void Rotator::Update() {
    // At speed 90, a frame of 0.02 s turns 1.8 degrees.
    const float a = GetWorld().Clock().DeltaTime() * speed;
    engine::Transform& t = GetTransform();
    const engine::Vec3 x{1.0f, 0.0f, 0.0f};
    const engine::Vec3 y{0.0f, 1.0f, 0.0f};
    const engine::Vec3 z{0.0f, 0.0f, 1.0f};
    if (ForwardX)
        t.Rotate(x, a);
    if (ForwardY)
        t.Rotate(y, a);
    if (ForwardZ)
        t.Rotate(z, a);
    if (ReverseX)
        t.Rotate(x, -a);
    if (ReverseY)
        t.Rotate(y, -a);
    if (ReverseZ)
        t.Rotate(z, -a);
}
