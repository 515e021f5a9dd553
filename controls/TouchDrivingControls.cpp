/*
 * Turns fingers on the screen and the device's tilt into one DrivingInput, and keeps the right
 * controls in view. Update decides what shows, while Read follows the fingers, eases the button
 * steering, turns the wheel and then picks which of the three steers. The two meet in
 * m_wheelDegrees, which TurnWheel changes during Read and Update copies to the icon. Within Read
 * the tracker must be updated before TurnWheel, which asks it which fingers the buttons already
 * have.
 */
#include "controls/TouchDrivingControls.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void TouchDrivingControls::Describe(engine::TypeBuilder<TouchDrivingControls>& t) {
    t.Field("controlsRoot", &TouchDrivingControls::controlsRoot);
    t.Field("steerLeft", &TouchDrivingControls::steerLeft);
    t.Field("steerRight", &TouchDrivingControls::steerRight);
    t.Field("gas", &TouchDrivingControls::gas);
    t.Field("brake", &TouchDrivingControls::brake);
    t.Field("handbrake", &TouchDrivingControls::handbrake);
    t.Field("horn", &TouchDrivingControls::horn);
    t.Field("wheel", &TouchDrivingControls::wheel);
    t.Field("controlsChoice", &TouchDrivingControls::controlsChoice);
    t.Operation("ChooseControls", &TouchDrivingControls::ChooseControls);
}

void TouchDrivingControls::OnEnable() {
    if (auto* controls = GetWorld().Find<engine::DrivingControls>()) {
        controls->AddFeed(*this);
    }
}

// Clears the steering state too, so that a later enable starts centred with no finger on the
// wheel. m_fingerDegrees can stay as it is, because TurnWheel sets it whenever it takes a finger.
void TouchDrivingControls::OnDisable() {
    if (auto* controls = GetWorld().Find<engine::DrivingControls>()) {
        controls->RemoveFeed(*this);
    }
    m_tracker.Reset();
    m_steering = 0.0f;
    m_wheelFinger = -1;
    m_wheelDegrees = 0.0f;
}

// The order decides: hiding beats a touched screen, and the mouse setting is asked last. With no
// store, a touched screen still shows the controls.
bool TouchDrivingControls::WantsControls() const {
    auto* store = GetWorld().Find<engine::ProgressStore>();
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

// Without a `wheel` icon the setting counts as off, so Update leaves the steering buttons up and
// the player can still steer.
bool TouchDrivingControls::UsesWheel() const {
    auto* store = GetWorld().Find<engine::ProgressStore>();
    return wheel && store && progress::WheelSteering(*store);
}

float TouchDrivingControls::SteeringForTilt(float tiltG) {
    // NaN needs its own test: it fails the dead zone comparison, and std::min below would pass it
    // on as the steering.
    if (std::isnan(tiltG) || std::fabs(tiltG) <= kTiltDeadZone) {
        return 0.0f;
    }
    // Past the dead zone from 0, so that steering starts smoothly where the zone ends.
    const float past = (std::fabs(tiltG) - kTiltDeadZone) / (kTiltFullLock - kTiltDeadZone);
    // A tilt of -0.255 g is 0.195 past the zone, out of 0.39, so it gives -0.5; 0.6 g is capped at
    // 1.
    return std::copysign(std::min(past, 1.0f), tiltG);
}

void TouchDrivingControls::Update() {
    const bool show = WantsControls();
    if (controlsRoot && controlsRoot->ActiveSelf() != show) {
        controlsRoot->SetActive(show);
    }
    auto* store = GetWorld().Find<engine::ProgressStore>();
    const auto* input = GetWorld().Find<engine::Input>();
    // The key is set as the offer appears, not when it is answered, so this block runs once and an
    // ignored offer does not come back.
    if (controlsChoice && show && store && input && input->HasSeenTouchScreen() &&
        !progress::ControlsOffered(*store) &&
        progress::GetControlMode(*store) != progress::ControlMode::KeysAndPad) {
        progress::SetControlsOffered(*store);
        controlsChoice->SetActive(true);
    }
    const bool tilt = UsesTilt();
    const bool turning = UsesWheel();
    for (engine::HoldButton* steer : {steerLeft.Get(), steerRight.Get()}) {
        // True when the button's state is the opposite of the one wanted, so SetActive is called
        // only on a change.
        if (steer && steer->Owner().ActiveSelf() == (tilt || turning)) {
            steer->Owner().SetActive(!(tilt || turning));
        }
    }
    if (wheel && wheel->Owner().ActiveSelf() != turning) {
        wheel->Owner().SetActive(turning);
    }
    if (wheel) {
        wheel->angle = m_wheelDegrees;
    }
}

void TouchDrivingControls::ChooseControls(int choice) {
    using progress::ControlMode;
    // The position in this array is the number the offer's buttons pass, so reordering it changes
    // what they choose.
    constexpr ControlMode kChoices[] = {ControlMode::OnScreen, ControlMode::Wheel, ControlMode::Tilt};
    auto* store = GetWorld().Find<engine::ProgressStore>();
    if (store && choice >= 0 && choice < static_cast<int>(std::size(kChoices))) {
        progress::SetControlMode(*store, kChoices[choice]);
    }
    engine::SetActiveIfSet(controlsChoice, false);
}

namespace {

// Degrees clockwise on a screen whose y runs down, from the right; the change between two of them
// the short way round.
float AngleDegrees(engine::Vec2 offset) {
    return std::atan2(offset.y, offset.x) * 180.0f / 3.14159265f;
}
float ShortWay(float degrees) {
    // From 170 to -170 degrees the plain difference is -340; this makes it 20, so crossing the
    // left side does not spin the wheel back.
    return std::remainder(degrees, 360.0f);
}

} // namespace

void TouchDrivingControls::TurnWheel(engine::World& world) {
    engine::Rect rect;
    const bool shown = wheel && wheel->IsActiveAndEnabled() && wheel->GetScreenRect(rect);
    const float screenHeight = static_cast<float>(world.Screen().height);
    const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const float radius = 0.5f * std::min(rect.width, rect.height);
    const engine::Touch* held = nullptr;
    for (const engine::Touch& touch : world.Get<engine::Input>().Touches()) {
        // Touch positions count y from the bottom of the screen and the rect from the top, hence
        // the flip.
        const engine::Vec2 offset = engine::Vec2(touch.position.x, screenHeight - touch.position.y) - centre;
        if (m_wheelFinger < 0 && shown && touch.phase == engine::TouchPhase::Began &&
            glm::length(offset) <= radius && !m_tracker.IsOnControls(touch.fingerId)) {
            m_wheelFinger = touch.fingerId;
            m_fingerDegrees = AngleDegrees(offset);
        }
        // Also runs for a finger taken just above, whose angle was stored a moment ago, so its
        // first frame turns nothing.
        if (touch.fingerId == m_wheelFinger) {
            held = &touch;
            // Close to the centre the angle swings wildly: the wheel waits until the finger is out.
            if (shown && glm::length(offset) > radius * 0.15f) {
                const float now = AngleDegrees(offset);
                m_wheelDegrees = std::clamp(m_wheelDegrees + ShortWay(now - m_fingerDegrees),
                                            -kWheelLockDegrees, kWheelLockDegrees);
                // Stored even when the clamp cut the turn short, so dragging back from the lock
                // moves the wheel at once instead of first undoing the excess.
                m_fingerDegrees = now;
            }
        }
    }
    // A finger missing from the list, or a wheel that is hidden, counts as let go.
    if (!held || !shown || held->phase == engine::TouchPhase::Ended ||
        held->phase == engine::TouchPhase::Canceled) {
        m_wheelFinger = -1;
        const float back = kWheelReturnDegreesPerSecond * world.Clock().DeltaTime();
        // Takes off at most `back` and never passes the centre: at 0.016 s a frame `back` is 7.68,
        // so 20 degrees become 12.32 and 5 become 0.
        m_wheelDegrees -= std::clamp(m_wheelDegrees, -back, back);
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

    // An unset button reads as not held, so each one may be left out of the scene. Opposite
    // buttons held together cancel to 0.
    const auto held = [](const engine::Ref<engine::HoldButton>& b) { return b && b->IsHeld() ? 1.0f : 0.0f; };
    engine::DrivingInput out;
    out.throttle = held(gas) - held(brake);
    out.handbrake = held(handbrake);
    out.horn = held(horn) > 0.0f;

    const float target = held(steerRight) - held(steerLeft);
    const float step = world.Clock().DeltaTime() / engine::DrivingControls::kKeySteerSeconds;
    // The change is limited, not the value, so the last step lands exactly on the target. Going
    // from full left to full right covers 2 and takes twice kKeySteerSeconds.
    m_steering += std::clamp(target - m_steering, -step, step);
    out.steering = m_steering;
    // Runs whichever way of steering is chosen, so a wheel left turned still returns to the
    // centre.
    TurnWheel(world);
    // Tilt is asked first and wins if both settings hold. Otherwise a wheel at 60 of its 120
    // degrees steers 0.5.
    if (UsesTilt()) {
        out.steering = SteeringForTilt(input.Acceleration().x);
    } else if (UsesWheel()) {
        out.steering = m_wheelDegrees / kWheelLockDegrees;
    }
    return out;
}
