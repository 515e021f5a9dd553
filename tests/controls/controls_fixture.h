/*
 * Gives each controls test a world with its own Input, which the test feeds through script() and
 * then advances by stepping the world, plus a tagged main camera and a vector comparison that
 * prints both sides on failure.
 */
#pragma once
// The fixture of the controls tests: a world with input fed by script and a main camera.

#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/scene/transform.h"
#include "tests/support/engine_test.h"

#include <memory>

namespace controlstest {

inline ::testing::AssertionResult Near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    if (glm::distance(a, b) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class ControlsTest : public enginetest::EngineTest {
protected:
    ControlsTest() : input(world().Provide<engine::Input>(std::make_unique<engine::Input>())) {}

    engine::ScriptedInput& script() { return input.Script(); }

    engine::Camera& MakeMainCamera(engine::Vec3 position, const char* name = "Main Camera") {
        engine::SceneObject& object = world().CreateObject(name);
        // The tag is set whatever name the caller passes.
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<engine::Camera>();
    }

    // Bound once, in the constructor: an Input provided after ResetWorld is not reached through
    // it.
    engine::Input& input;
};

} // namespace controlstest
