#pragma once
// The on-screen driving controls: steering buttons, the gas, the brake (reverse once stopped), the
// handbrake and the horn, as HoldButtons below `controlsRoot`. Every finger works its own control
// (TouchTracker), and what they hold reaches the bus as one of the driving controls' feeds, the
// same path as the keys and the pad, so a playtest's touches, a player's and a replay of either
// drive alike.
//
// The controls show once a touch screen has been touched (Input::HasSeenTouchScreen), or from
// the start when the "TouchControls" progress key asks for them with a mouse (the mouse's left
// button then works them as a finger); "TouchControls" 2 (the Settings panel's "Keys & pad")
// hides them, and the tilt steers nothing then. With "TiltSteering" set, tilting the device steers
// instead of the steering buttons, which then hide: a sideways tilt of kTiltFullLock g is full lock.
// Both are read every frame, so a choice made in the Settings panel holds at once.
//
// Held steering buttons ease the wheel to full lock in DrivingControls::kKeySteerSeconds, and
// back to the centre when let go, on the game clock, as the keys do: at a constant rate per second
// of game time, so a hold steers alike at any frame rate.
//
// With "SteeringWheel" set (the Settings panel's "Wheel"), an on-screen wheel (`wheel`, an Icon
// that turns) steers in place of the buttons: a finger that goes down on it turns it by dragging
// round its centre, kWheelLockDegrees either way being full lock (proportional steering, held
// where the finger holds it, even off the wheel); let go, it turns back to the centre at
// kWheelReturnDegreesPerSecond of game time.
//
// The choice of controls is offered once, on a touch screen: `controlsChoice` (optional) shows
// the first time the on-screen controls do and "ControlsOffered" is not yet set (which it sets),
// and stays until the player picks the buttons, the wheel or tilt (ChooseControls) or the level
// ends. It asks without stopping the level; Settings holds the same choice.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/icon.h"
#include "engine/ui/touch_tracker.h"
#include "engine/vehicle/driving_controls.h"

class TouchDrivingControls : public engine::Component, public engine::DrivingFeed {
public:
    static constexpr const char* kTypeName = "TouchDrivingControls";
    static void Describe(engine::TypeBuilder<TouchDrivingControls>& t);

    static constexpr float kTiltFullLock = 0.45f;      // g of sideways tilt for full lock
    static constexpr float kTiltDeadZone = 0.06f;      // g: a phone held nearly level steers straight
    static constexpr float kWheelLockDegrees = 120.0f; // the on-screen wheel's turn for full lock
    static constexpr float kWheelReturnDegreesPerSecond = 480.0f; // let go: lock to centre in 0.25 s

    engine::Ref<engine::SceneObject> controlsRoot; // shown and hidden as a whole
    engine::Ref<engine::HoldButton> steerLeft;
    engine::Ref<engine::HoldButton> steerRight;
    engine::Ref<engine::HoldButton> gas;
    engine::Ref<engine::HoldButton> brake;
    engine::Ref<engine::HoldButton> handbrake;
    engine::Ref<engine::HoldButton> horn;
    engine::Ref<engine::Icon> wheel; // optional: the on-screen wheel, shown in place of the steering buttons
    engine::Ref<engine::SceneObject> controlsChoice; // optional: the offer of the buttons, the wheel or tilt

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::DrivingInput Read(engine::World& world) override;

    // The offer's buttons: 0 the steering buttons, 1 the wheel, 2 tilt (others do nothing); the
    // offer goes.
    void ChooseControls(int choice);

    // Whether the controls should show now, and whether tilt steers.
    bool WantsControls() const;
    bool UsesTilt() const;
    bool UsesWheel() const;
    // Whether `finger` is working the controls (the game's swipes leave it alone).
    bool IsOnControls(int finger) const { return m_tracker.IsOnControls(finger) || finger == m_wheelFinger; }
    // The on-screen wheel's turn, degrees clockwise on the screen (-lock .. lock).
    float WheelDegrees() const { return m_wheelDegrees; }

    // The steering that a sideways tilt of `tiltG` g asks for, -1 .. 1.
    static float SteeringForTilt(float tiltG);

private:
    // Follows the finger on the wheel (taking a new one that goes down on it) and turns the wheel.
    void TurnWheel(engine::World& world);

    engine::TouchTracker m_tracker;
    float m_steering = 0.0f; // the eased steering of the buttons
    int m_wheelFinger = -1;  // the finger turning the wheel; -1 none
    float m_wheelDegrees = 0.0f;
    float m_fingerDegrees = 0.0f; // where round the wheel's centre the finger was last frame
};
