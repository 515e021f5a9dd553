/*
 * Each frame Update first checks that the hint's level is being driven, then settles the device in
 * use, adds newly worked controls to the bit set `m_used`, and shows what is left to teach. Words
 * turns the unused bits into one line for keys or pad, while touch uses two label objects instead.
 * Show is the one place that switches these objects, so the line and the labels are not left on
 * together.
 */
#include "controls/ControlsHint.h"

#include "controls/CameraRotation.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/vehicle/driving_controls.h"
#include "play/level_flow.h"

#include <cmath>

namespace {

// A pad's stick or trigger moved this far is being worked, not resting off-centre.
constexpr float kWorked = 0.5f;
// Between two controls' words on the line.
constexpr const char* kBetween = "   \xc2\xb7   ";

struct Words {
    ControlsHint::Control control;
    const char* keys;
    const char* pad;
};

// Row order is the order of the words on the line.
constexpr Words kWords[] = {
    {ControlsHint::Drive, "W/S or arrows to drive", "Right trigger to drive, left to brake"},
    {ControlsHint::Steer, "A/D to steer", "Left stick to steer"},
    {ControlsHint::Handbrake, "Space handbrake", "A handbrake"},
    {ControlsHint::Camera, "C camera", "Back camera"},
};

} // namespace

void ControlsHint::Describe(engine::TypeBuilder<ControlsHint>& t) {
    t.Field("panel", &ControlsHint::panel);
    t.Field("line", &ControlsHint::line);
    t.Field("touchSteer", &ControlsHint::touchSteer);
    t.Field("touchPedals", &ControlsHint::touchPedals);
    t.Field("touchControls", &ControlsHint::touchControls);
    t.Field("levelIndex", &ControlsHint::levelIndex);
}

std::string ControlsHint::Words(Device device, unsigned used) {
    std::string text;
    // The leading :: selects the table's struct, because inside the class the plain name means
    // this function.
    for (const ::Words& w : kWords) {
        // With `used` 9 (Drive 1 + Camera 8), the rows for 2 and 4 remain, giving the steering and
        // handbrake words. Touch skips each row, so its result is empty.
        if ((used & w.control) != 0 || device == Device::Touch) {
            continue;
        }
        if (!text.empty()) {
            text += kBetween;
        }
        text += device == Device::Pad ? w.pad : w.keys;
    }
    return text;
}

void ControlsHint::Show(bool keysOrPad, bool touch) {
    for (const auto& [object, on] : {std::pair{panel.Get(), keysOrPad}, std::pair{touchSteer.Get(), touch},
                                     std::pair{touchPedals.Get(), touch}}) {
        // Runs every frame, so an object is switched only when its own state differs; an unset
        // reference is skipped.
        if (object && object->ActiveSelf() != on) {
            object->SetActive(on);
        }
    }
}

void ControlsHint::Update() {
    const LevelFlow& flow = LevelFlow::In(GetWorld());
    const engine::Input* input = GetWorld().Find<engine::Input>();
    if (!flow.IsDriving() || flow.LevelIndex() != levelIndex || !input) {
        // Being in another level while driving hides the hint but keeps `m_used`; only leaving the
        // driving state clears it.
        if (!flow.IsDriving()) {
            m_used = 0; // the next time the level is played, taught again
        }
        Show(false, false);
        return;
    }
    // What the player drives with now.
    const bool padWorked = std::fabs(input->GetPadAxis(engine::PadAxis::LeftX)) > kWorked ||
                           input->GetPadAxis(engine::PadAxis::TriggerRight) > kWorked ||
                           input->GetPadAxis(engine::PadAxis::TriggerLeft) > kWorked;
    // Latched: once a pad has been seen, unplugging it does not bring the keyboard's words back.
    m_padSeen = m_padSeen || input->IsPadConnected() || padWorked;
    const TouchDrivingControls* touch = touchControls.Get();
    m_device = touch && touch->WantsControls() ? Device::Touch : m_padSeen ? Device::Pad : Device::Keys;

    // What has been used, whichever way it was worked.
    if (const auto* controls = GetWorld().Find<engine::DrivingControls>()) {
        const engine::DrivingInput& now = controls->Current();
        // The absolute value lets reverse count as driving and either direction as steering.
        // Exactly 0.5 is not enough.
        m_used |= std::fabs(now.throttle) > kWorked ? Drive : 0u;
        m_used |= std::fabs(now.steering) > kWorked ? Steer : 0u;
        m_used |= now.handbrake > kWorked ? Handbrake : 0u;
    }
    if (input->GetKeyDown(CameraRotation::kViewKey) ||
        input->GetPadButtonDown(CameraRotation::kViewPadButton)) {
        m_used |= Camera;
    }

    if (m_device == Device::Touch) {
        // The on-screen controls have no camera key to teach; the labels go once both are used.
        const bool taught = IsUsed(Drive) && IsUsed(Steer);
        // The handbrake is not waited for here, so the labels can go while its bit is still unset.
        Show(false, !taught);
        return;
    }
    // Built after `m_used` is updated, so a control's words vanish in the same frame it is first
    // used.
    const std::string words = Words(m_device, m_used);
    if (line && line->text != words) {
        line->text = words;
    }
    Show(!words.empty(), false);
}
