#pragma once
// Names kept as the game has always had them.
//
// Sends a scenery object flying: each Fly() adds a push of `thrust` along the world x axis to the
// rigid body of `rb`, as a continuous force over the next physics step (velocity change
// thrust x 0.02 s / mass). Scene wiring calls Fly; nothing in the game does.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {
class RigidBody;
} // namespace engine

class Flying : public engine::Component {
public:
    static constexpr const char* kTypeName = "Flying";
    static void Describe(engine::TypeBuilder<Flying>& t) {
        t.Field("thrust", &Flying::thrust);
        t.Field("rb", &Flying::rb);
        t.Operation("Fly", &Flying::Fly);
    }

    float thrust = 1000.0f; // newtons along world x
    engine::Ref<engine::SceneObject> rb;

    void Start() override;
    // Without a body (none found at start, or destroyed since) the push is skipped with a warning.
    void Fly();

private:
    engine::Ref<engine::RigidBody> R;
};
