#pragma once
// Names kept as the game has always had them.
//
// Turns its object with the device's sideways tilt: every frame the y component of the held
// quaternion grows by frame time x `speed` x the acceleration along x (in g), and the object's
// world rotation becomes that quaternion. The quaternion is never re-normalised, so the change
// accumulates frame after frame (the transform normalises what it is given under a parent).

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class TiltAround : public engine::Component {
public:
    static constexpr const char* kTypeName = "TiltAround";
    static void Describe(engine::TypeBuilder<TiltAround>& t) { t.Field("speed", &TiltAround::speed); }

    float speed = 1.0f; // tilt gain

    void Start() override;
    void Update() override;

    engine::Quat HeldRotation() const { return localRotation; }

private:
    engine::Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
