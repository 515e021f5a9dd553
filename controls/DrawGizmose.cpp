/*
 * Builds the marker from the object's current position on each call, storing nothing.
 */
#include "controls/DrawGizmose.h"

#include "engine/scene/transform.h"

DebugCube DrawGizmose::Cube() const {
    return DebugCube{GetTransform().Position(), 1.0f, engine::Color{1.0f, 0.0f, 0.0f, 0.5f}};
}
