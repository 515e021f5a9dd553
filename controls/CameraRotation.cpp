#include "controls/CameraRotation.h"

#include "engine/media/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

} // namespace

void CameraRotation::Start() {
    OnlyOnce = true;
    OnlyOnce2 = true;
    SetActive(vehicleRig, true);
    DisableOwnCamera();
    SetActive(TopCamera, false);
    counter = 0;
}

void CameraRotation::Update() {
    if (const engine::SceneObject* truck = Truck.Get()) {
        GetTransform().LookAt(truck->GetTransform().Position(), engine::math::kUp);
    }
}

void CameraRotation::CameraFunc() {
    if (engine::Button* button = CameraButton.Get()) {
        button->interactable = false;
    }
    if (OnlyOnce2) {
        Invoke("CameraButtonInteractable", kButtonLockSeconds);
        OnlyOnce2 = false;
    }
    counter += 1;
    if (counter > 1) {
        counter = 0;
    }
    SetActive(vehicleRig, counter == 0);
    SetActive(TopCamera, counter == 1);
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
