/*
 * Flips `counter` between 0 and 1 on each CameraFunc call, from the button or from a key seen in
 * Update, and activates the matching camera object. The button's lock runs beside this: CameraFunc
 * closes it and CameraButtonInteractable opens it again, with `OnlyOnce2` keeping a second unlock
 * from being scheduled while one is pending.
 */
#include "controls/CameraRotation.h"

#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

void CameraRotation::Start() {
    OnlyOnce = true;
    OnlyOnce2 = true;
    engine::SetActiveIfSet(vehicleRig, true);
    DisableOwnCamera();
    engine::SetActiveIfSet(TopCamera, false);
    counter = 0;
}

void CameraRotation::Update() {
    if (const engine::SceneObject* truck = Truck.Get()) {
        GetTransform().LookAt(truck->GetTransform().Position(), engine::math::kUp);
    }
    const engine::Input* input = GetWorld().Find<engine::Input>();
    const engine::Button* button = CameraButton.Get();
    // A missing button counts as not hidden, so the keys still work without one.
    const bool hidden = button && !button->Owner().ActiveInHierarchy();
    const bool paused = GetWorld().Clock().TimeScale() < kRunningTimeScale;
    if (input && !hidden && !paused &&
        (input->GetKeyDown(kViewKey) || input->GetPadButtonDown(kViewPadButton))) {
        CameraFunc();
    }
}

void CameraRotation::CameraFunc() {
    if (engine::Button* button = CameraButton.Get()) {
        button->interactable = false;
    }
    // A key press during the lock does not extend it: presses at 0 s and 0.6 s still unlock at 1.0
    // s.
    if (OnlyOnce2) {
        Invoke("CameraButtonInteractable", kButtonLockSeconds);
        OnlyOnce2 = false;
    }
    counter += 1;
    if (counter > 1) {
        counter = 0;
    }
    engine::SetActiveIfSet(vehicleRig, counter == 0);
    engine::SetActiveIfSet(TopCamera, counter == 1);
    DisableOwnCamera();
}

void CameraRotation::CameraButtonInteractable() {
    OnlyOnce2 = true;
    if (engine::Button* button = CameraButton.Get()) {
        button->interactable = true;
    }
}

void CameraRotation::DisableOwnCamera() {
    if (engine::Camera* own = Owner().GetComponent<engine::Camera>()) {
        own->SetEnabled(false);
    }
}
