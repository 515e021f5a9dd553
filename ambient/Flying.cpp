#include "ambient/Flying.h"

#include "engine/log/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

void Flying::Start() {
    engine::SceneObject* pushed = rb.Get();
    R = engine::Ref<engine::RigidBody>(pushed ? pushed->GetComponent<engine::RigidBody>() : nullptr);
}

void Flying::Fly() {
    engine::RigidBody* body = R.Get();
    if (!body) {
        // Scene wiring may fire before the body exists or after it is gone; a push into nothing
        // is not worth a crash of the level.
        Logger().Warning("Flying on \"{}\": no rigid body to push", Owner().Path());
        return;
    }
    body->AddForce(engine::Vec3(thrust, 0.0f, 0.0f), engine::ForceMode::Force);
}
