/*
 * Turns held on-screen buttons and device tilt into driving input. While enabled, the component is
 * registered as a feed of DrivingControls, and Read produces the input. Update only decides what
 * is visible, and Read picks that up by passing the tracker just the buttons that are active and
 * have a screen rectangle. The saved settings are asked for anew each time, so no copy of them has
 * to be kept in step.
 */
#include "controls/TouchDrivingControls.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

#include <algorithm>
#include <cmath>

void TouchDrivingControls::Describe(engine::TypeBuilder<TouchDrivingControls>& t) {
    t.Field("controlsRoot", &TouchDrivingControls::controlsRoot);
    t.Field("steerLeft", &TouchDrivingControls::steerLeft);
    t.Field("steerRight", &TouchDrivingControls::steerRight);
    t.Field("gas", &TouchDrivingControls::gas);
    t.Field("brake", &TouchDrivingControls::brake);
    t.Field("handbrake", &TouchDrivingControls::handbrake);
    t.Field("horn", &TouchDrivingControls::horn);
}

void TouchDrivingControls::OnEnable() {
    if (auto* controls = GetWorld().Find<engine::DrivingControls>()) {
        controls->AddFeed(*this);
    }
}

void TouchDrivingControls::OnDisable() {
    if (auto* controls = GetWorld().Find<engine::DrivingControls>()) {
        controls->RemoveFeed(*this);
    }
    // Clears the state held between reads, so that enabling again starts with the wheel centred
    // instead of resuming an old turn.
    m_tracker.Reset();
    m_steering = 0.0f;
}

bool TouchDrivingControls::WantsControls() const {
    auto* store = GetWorld().Find<engine::ProgressStore>();
    // The choice to hide is tested first, so it wins even after a touch screen has been used.
    // Without a store, only a touch screen seen in use shows the controls.
    if (store && progress::TouchControlsHidden(*store)) {
        return false;
    }
    const auto* input = GetWorld().Find<engine::Input>();
    if (input && input->HasSeenTouchScreen()) {
        return true;
    }
    return store && progress::TouchControlsForMouse(*store);
}

bool TouchDrivingControls::UsesTilt() const {
    auto* store = GetWorld().Find<engine::ProgressStore>();
    return store && progress::TiltSteering(*store);
}

float TouchDrivingControls::SteeringForTilt(float tiltG) {
    // NaN compares false with the dead zone, so without its own test it would run on into the
    // steering value.
    if (std::isnan(tiltG) || std::fabs(tiltG) <= kTiltDeadZone) {
        return 0.0f;
    }
    // Past the dead zone from 0, so that steering starts smoothly where the zone ends.
    const float past = (std::fabs(tiltG) - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone);
    // A tilt of 0.255 g is 0.195 past the zone out of 0.39, which gives 0.5; copysign restores the
    // side, so -0.255 g gives -0.5.
    return std::copysign(std::min(past, 1.0f), tiltG);
}

void TouchDrivingControls::Update() {
    const bool show = WantsControls();
    if (controlsRoot && controlsRoot->ActiveSelf() != show) {
        controlsRoot->SetActive(show);
    }
    const bool tilt = UsesTilt();
    for (engine::HoldButton* steer : {steerLeft.Get(), steerRight.Get()}) {
        // The buttons should be active exactly when tilt is off, so being equal to `tilt` means
        // the wrong state, and SetActive is called only then.
        if (steer && steer->Owner().ActiveSelf() == tilt) {
            steer->Owner().SetActive(!tilt);
        }
    }
}

engine::DrivingInput TouchDrivingControls::Read(engine::World& world) {
    const engine::Input& input = world.Get<engine::Input>();
    std::vector<engine::TouchControlRect> shown;
    for (engine::HoldButton* control :
         {steerLeft.Get(), steerRight.Get(), gas.Get(), brake.Get(), handbrake.Get(), horn.Get()}) {
        engine::Rect rect;
        if (control && control->IsActiveAndEnabled() && control->GetScreenRect(rect)) {
            shown.push_back({control, rect});
        }
    }
    // Fingers are followed while the controls hide too, so that one that went down elsewhere
    // never starts a press when they show.
    m_tracker.Update(input.Touches(), static_cast<float>(world.Screen().height), shown);

    const auto held = [](const engine::Ref<engine::HoldButton>& b) { return b && b->IsHeld() ? 1.0f : 0.0f; };
    engine::DrivingInput out;
    // Gas and brake held together cancel to 0; the brake alone gives -1.
    out.throttle = held(gas) - held(brake);
    out.handbrake = held(handbrake);
    out.horn = held(horn) > 0.0f;

    const float target = held(steerRight) - held(steerLeft);
    const float step = world.Clock().DeltaTime() / engine::DrivingControls::kKeySteerSeconds;
    // A frame lasting a quarter of kKeySteerSeconds moves the wheel by at most 0.25, so full left
    // to full right takes twice kKeySteerSeconds. The clamp also keeps the last step from
    // overshooting the target.
    m_steering += std::clamp(target - m_steering, -step, step);
    out.steering = m_steering;
    if (UsesTilt()) {
        // Tilt replaces only the output; the easing above still runs, so m_steering is up to date
        // when tilt is switched off.
        out.steering = SteeringForTilt(input.Acceleration().x);
    }
    return out;
}
