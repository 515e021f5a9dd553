#pragma once
// The Settings panel's settings beyond the design's volume, music and sound (which stay with
// MainMenuScript): return reminders, vibration, the controls, the camera's distance, the relaxed
// timer, larger text, colour-safe markers and the graphics quality. Each operation is bound to a
// button (the slider for the distance); it stores the player's choice at once, puts it into
// effect (player_settings::Apply; the reminder is cancelled or scheduled there and then), and
// shows it on the row's label. What a level reads (timer, camera, markers, controls) holds from
// the next level on.
//
// An on-off row's button (the label's parent) takes the theme's toggle colours with its value. The
// controls row writes "TouchControls", "TiltSteering" and "SteeringWheel" (progress::SetControlMode). Every
// label is optional: a row without one works unseen.
//
// The demo ads row ("DemoAds") brings the desktop's stand-in ads back, or takes them away, at once:
// the banner is asked for again (it shows from its load on), and switched off, the banner and any
// card go. It reads what the ad service stands for now, which a game started with `--ads` chose.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <string>

class SettingsMenu : public engine::Component {
public:
    static constexpr const char* kTypeName = "SettingsMenu";
    static void Describe(engine::TypeBuilder<SettingsMenu>& t);

    engine::Ref<engine::Text> remindersText;
    engine::Ref<engine::Text> vibrationText;
    engine::Ref<engine::Text> controlsText;
    engine::Ref<engine::Slider> cameraDistanceSlider; // progress::kMinCameraDistance .. kMaxCameraDistance
    engine::Ref<engine::Text> cameraDistanceText;
    engine::Ref<engine::Text> relaxedTimerText;
    engine::Ref<engine::Text> largeTextText;
    engine::Ref<engine::Text> colourSafeText;
    engine::Ref<engine::Text> graphicsText;
    engine::Ref<engine::Text> demoAdsText;

    // Shows what the store holds, the slider included (without firing it).
    void Start() override;

    void ToggleReminders();
    void ToggleVibration();
    // The on-screen buttons, then the on-screen wheel, then tilt, then keys and pad only, then
    // round again; the driving controls follow at once.
    void NextControls();
    void OnCameraDistanceChange();
    void ToggleRelaxedTimer();
    void ToggleLargeText();
    void ToggleColourSafe();
    // High, Medium, Low, then round again.
    void NextGraphicsQuality();
    void ToggleDemoAds();

    // What each label reads for the store's values ("On", "Wheel", "Medium", "x1.2").
    void Refresh();

private:
    void Changed();
};
