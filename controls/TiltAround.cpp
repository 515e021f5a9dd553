/*
 * Works on its own copy of the rotation, taken once at start, so a rotation that other code sets
 * later is overwritten by the next update.
 */
#include "controls/TiltAround.h"

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

void TiltAround::Start() {
    localRotation = GetTransform().Rotation();
}

void TiltAround::Update() {
    const engine::Input* input = GetWorld().Find<engine::Input>();
    const float tiltX = input ? input->Acceleration().x : 0.0f; // no accelerometer reads as level
    localRotation.y += GetWorld().Clock().DeltaTime() * speed * tiltX;
    GetTransform().SetRotation(localRotation);
}
