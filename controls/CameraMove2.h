#pragma once
// Names kept as the game has always had them.
//
// Orbits its camera about the vertical axis through `vehicleRoot`: slowly on its own, faster
// under a one-finger horizontal drag (zooming in toward 50 degrees while dragged), and out toward
// 60 degrees when idle. The orbit rate `x` is in degrees per frame and is not scaled by the frame
// time: the default idle rate settles at 5 x 0.02 = 0.1 degrees per frame; a drag can drive it to
// +-10 per frame. A held, unmoving finger freezes the rate and the zoom.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {
class Camera;
} // namespace engine

class CameraMove2 : public engine::Component {
public:
    static constexpr const char* kTypeName = "CameraMove2";
    static void Describe(engine::TypeBuilder<CameraMove2>& t) {
        t.Field("cameraRotateSpeed", &CameraMove2::cameraRotateSpeed);
        t.Field("vehicleRoot", &CameraMove2::vehicleRoot);
    }

    float cameraRotateSpeed = 5.0f;
    engine::Ref<engine::SceneObject> vehicleRoot; // the vehicle orbited

    void Start() override;
    void Update() override;

    float OrbitRate() const { return x; } // degrees per frame

private:
    float x = 0.0f;
    engine::Ref<engine::Camera> camera; // on the same object, found at start
};
