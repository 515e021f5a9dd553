#pragma once
// The vehicle camera: follows its target vehicle from behind and above, easing after it in
// position and in heading, and looks at a point above the vehicle. It moves its own object (put a
// Camera on the same object). It eases on the game clock, so it holds while the game is paused.
// When the target changes (or on its first frame) it jumps to its place behind the new one.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class CarController;

class FollowCamera final : public Component {
public:
    static constexpr const char* kTypeName = "FollowCamera";
    static void Describe(TypeBuilder<FollowCamera>& t) {
        t.Field("target", &FollowCamera::target);
        t.Field("distance", &FollowCamera::distance);
        t.Field("height", &FollowCamera::height);
        t.Field("lookHeight", &FollowCamera::lookHeight);
        t.Field("followSharpness", &FollowCamera::followSharpness);
        t.Field("turnSharpness", &FollowCamera::turnSharpness);
        t.Operation("Snap", &FollowCamera::Snap);
    }

    void Update() override;
    // Jumps to the place behind the target at once.
    void Snap();

    Ref<CarController> target;    // the target vehicle
    float distance = 14.0f;       // metres behind it
    float height = 5.0f;          // metres above its origin
    float lookHeight = 1.6f;      // the point looked at, metres above its origin
    float followSharpness = 4.0f; // per second: how quickly the camera closes on its place
    float turnSharpness = 2.5f;   // per second: how quickly it swings round behind a turning target

private:
    Ref<CarController> m_following; // the target it last placed itself behind
    float m_yaw = 0.0f;             // degrees, the heading it follows from
};

} // namespace engine
