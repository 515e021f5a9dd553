#pragma once
// The game pad, by enums of our own so that game code never sees SDL. The layout is the usual
// one (an Xbox-style pad): A at the bottom of the face buttons. Names are lower case ("left-x",
// "trigger-right", "a", "start", "dpad-up"), as scripts write them.
//
// Axes read -1 .. 1 for the sticks (+x right, +y up, as the input's screen coordinates count) and
// 0 .. 1 for the triggers (1 pulled fully).

#include <optional>
#include <string_view>

namespace engine {

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick, // the left stick pressed in
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

std::string_view PadAxisName(PadAxis axis);
std::string_view PadButtonName(PadButton button);
// The axis or button of a name as the functions above give it; nothing for an unknown name.
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);

} // namespace engine
