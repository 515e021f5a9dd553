/*
 * Update eases two values, the orbit rate and the field of view, toward targets chosen by touch,
 * then turns the camera by the rate. Since the rate carries over between frames, a drag builds up
 * and fades gradually.
 */
#include "controls/CameraMove2.h"

#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <algorithm>

using engine::math::Lerp;

void CameraMove2::Start() {
    camera = engine::Ref<engine::Camera>(Owner().GetComponent<engine::Camera>());
}

void CameraMove2::Update() {
    engine::World& world = GetWorld();
    const float dt = world.Clock().DeltaTime();
    const engine::Input* input = world.Find<engine::Input>();
    engine::Camera* own = camera.Get();

    if (input && input->TouchCount() == 1) {
        const engine::Touch& touch = input->GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            // A 30-pixel swipe counts as 2, so at the default speed the rate heads for 2 * 5 = 10.
            // With dt = 1/60 one step covers 0.05 of the gap: from 0.1 to 0.595.
            const float d = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f);
            x = Lerp(x, d * cameraRotateSpeed, dt * 3.0f);
            if (own) {
                own->fieldOfView = std::clamp(own->fieldOfView, 50.0f, 60.0f);
                own->fieldOfView = Lerp(own->fieldOfView, 50.0f, dt);
            }
        }
    } else {
        // No touch, no input and two or more fingers all end up here.
        x = Lerp(x, cameraRotateSpeed * 0.02f, dt * 3.0f);
        if (own) {
            // The idle zoom starts from the main camera's view, which this camera is meant to be.
            const engine::Camera* main = engine::Camera::Main(world);
            own->fieldOfView = Lerp(main ? main->fieldOfView : own->fieldOfView, 60.0f, dt);
        }
    }

    // Outside the touch branches, so the orbit also continues under a resting finger.
    if (const engine::SceneObject* root = vehicleRoot.Get()) {
        GetTransform().RotateAround(root->GetTransform().Position(), engine::math::kUp, x);
    }
}
