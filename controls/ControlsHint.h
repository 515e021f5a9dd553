#pragma once
// The first level teaches the controls of the device in use until each has been used once: on the
// keyboard "W/S or arrows to drive · A/D to steer · Space handbrake · C camera", on a pad its
// triggers, stick and buttons, on a touch screen labels that point at the on-screen steering and
// pedals. Each control's words go once it has been used (driving, steering, the handbrake, the
// camera), and the hint with the last of them; a device taken up later shows its own words for what
// is still unused. It shows in the level `levelIndex` (the first) while the level is driven, and
// nowhere else.
//
// The device in use: a touch screen once the on-screen controls show, else a pad once one is
// attached or worked, else the keyboard.

#include "controls/TouchDrivingControls.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/text.h"

#include <string>

class ControlsHint : public engine::Component {
public:
    static constexpr const char* kTypeName = "ControlsHint";
    static void Describe(engine::TypeBuilder<ControlsHint>& t);

    enum class Device { Keys, Pad, Touch };
    enum Control : unsigned { Drive = 1, Steer = 2, Handbrake = 4, Camera = 8 };

    engine::Ref<engine::SceneObject> panel; // the keys' and the pad's words, shown as a whole
    engine::Ref<engine::Text> line;
    engine::Ref<engine::SceneObject> touchSteer;  // a label pointing at the steering buttons
    engine::Ref<engine::SceneObject> touchPedals; // ... and at the pedals
    engine::Ref<TouchDrivingControls> touchControls;
    int levelIndex = 0;

    void Update() override;

    Device InUse() const { return m_device; }
    bool IsUsed(Control control) const { return (m_used & control) != 0; }
    // The words for the controls of `device` not yet used; empty when every one has been.
    static std::string Words(Device device, unsigned used);

private:
    void Show(bool keysOrPad, bool touch);

    Device m_device = Device::Keys;
    bool m_padSeen = false;
    unsigned m_used = 0;
};
