#pragma once
// Names kept as the game has always had them.
//
// Switches the view between the vehicle camera rig (view 0) and the top camera (view 1) with
// `CameraButton`, and keeps its own object facing `Truck`. Each press locks the button; if no
// unlock is pending, the unlock is scheduled by name ("CameraButtonInteractable") 1.0 s of game
// time later, so a paused game holds the button locked. Its own camera stays disabled throughout.
//
// The C key and the pad's Back button (the "View" button of most pads) switch the view as the
// button does, unless the button is hidden (the level's end panels) or the game is paused (it is
// under the pause panel then); they are keys, not taps, so the lock does not hold them back.

#include "engine/base/ref.h"
#include "engine/input/keys.h"
#include "engine/input/pad.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/button.h"

class CameraRotation : public engine::Component {
public:
    static constexpr const char* kTypeName = "CameraRotation";
    static constexpr float kButtonLockSeconds = 1.0f;
    static constexpr engine::Key kViewKey = engine::Key::C;
    static constexpr engine::PadButton kViewPadButton = engine::PadButton::Back;
    static constexpr float kRunningTimeScale = 0.5f; // the pause's is 0.0000001
    static void Describe(engine::TypeBuilder<CameraRotation>& t) {
        t.Field("Truck", &CameraRotation::Truck);
        t.Field("OnlyOnce", &CameraRotation::OnlyOnce);
        t.Field("CameraButton", &CameraRotation::CameraButton);
        t.Field("vehicleRig", &CameraRotation::vehicleRig);
        t.Field("TopCamera", &CameraRotation::TopCamera);
        t.Operation("CameraFunc", &CameraRotation::CameraFunc);
        // Registered only so that the delayed call can name it.
        t.Operation("CameraButtonInteractable", &CameraRotation::CameraButtonInteractable);
    }

    engine::Ref<engine::SceneObject> Truck;
    bool OnlyOnce = false; // set at start; nothing reads it
    engine::Ref<engine::Button> CameraButton;
    engine::Ref<engine::SceneObject> vehicleRig;
    engine::Ref<engine::SceneObject> TopCamera;

    void Start() override;
    void Update() override;

    // Bound to CameraButton: the other view.
    void CameraFunc();

    int View() const { return counter; } // 0 vehicle rig, 1 top camera

private:
    void CameraButtonInteractable();
    void DisableOwnCamera();

    bool OnlyOnce2 = false; // no unlock pending
    int counter = 0;
};
