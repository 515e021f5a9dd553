/*
 * Turns SDL events into the engine's input events. Feed translates each SDL event as it arrives
 * and appends the results to m_pending, which Collect hands over and empties. Between events the
 * source remembers which small id each SDL finger has, whether the mouse is acting as a finger,
 * and the one open game pad. Pad readings are accepted only from that pad, and opening or closing
 * it queues the matching connection event.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <set>

namespace engine {

namespace {
// The mouse's finger, apart from real fingers' ids.
constexpr std::int64_t kMouseFinger = -1000;
// In m/s², the unit of SDL's accelerometer; dividing by it gives g.
constexpr float kStandardGravity = 9.80665f;

// Axes are matched by name, so the two enums need not share an order; one with no counterpart
// gives nothing and its event is dropped.
std::optional<PadAxis> AxisFromSdl(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::TriggerRight;
    default:
        return std::nullopt;
    }
}

std::optional<PadButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// SDL's axes count -32768 .. 32767 with y down; ours -1 .. 1 with y up (triggers 0 .. 1).
float AxisValue(PadAxis axis, Sint16 raw) {
    // Raw -32768 gives about -1.00003, just out of range; InputEvent::PadAxisMoved clamps it.
    const float value = static_cast<float>(raw) / 32767.0f;
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -value : value;
}

} // namespace

SdlInputSource::~SdlInputSource() {
    ClosePad();
}

namespace {
SDL_GameController* Controller(void* pad) {
    return static_cast<SDL_GameController*>(pad);
}
} // namespace

// One pad is open at a time: while m_pad is set, further devices are ignored.
void SdlInputSource::OpenPad(int deviceIndex) {
    if (m_pad || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        return; // it went away again, or SDL cannot drive it; the pad plays no part
    }
    m_pad = pad;
    // Later events name the pad by instance id, not by the device index used to open it, so the id
    // is kept for comparison.
    m_padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    m_pending.push_back(InputEvent::PadConnected());
}

// Clearing m_pad makes a second call do nothing, so each opened pad is closed once and reports one
// disconnection.
void SdlInputSource::ClosePad() {
    if (!m_pad) {
        return;
    }
    SDL_GameControllerClose(Controller(m_pad));
    m_pad = nullptr;
    m_padInstance = -1;
    m_pending.push_back(InputEvent::PadDisconnected());
}

void SdlInputSource::Rumble(float strength, float seconds) {
    if (!m_pad) {
        return;
    }
    // Clamping comes before the casts, as a float outside the integer's range has no defined
    // conversion. A strength of 0.5 gives 32767, and anything over 10 seconds runs for 10000 ms.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    const auto millis = static_cast<Uint32>(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f);
    // A pad without motors answers -1: it simply feels nothing, as a phone without one would.
    SDL_GameControllerRumble(Controller(m_pad), level, level, millis);
}

// SDL counts y down from the top edge: in a window 720 high, y = 700 becomes 20. m_screen must be
// in the same units as the event's coordinates.
Vec2 SdlInputSource::FromWindow(float x, float y) const {
    return {x, static_cast<float>(m_screen.height) - y};
}

// Gives a finger the id it already has, or assigns one and remembers it until ReleaseFinger. With
// ids 0 and 2 in use, a new finger gets 1. The mouse's finger draws from the same ids.
int SdlInputSource::FingerId(std::int64_t sdlFinger) {
    if (auto it = m_fingers.find(sdlFinger); it != m_fingers.end()) {
        return it->second;
    }
    // The lowest free id, as phones number fingers.
    std::set<int> used;
    for (const auto& [finger, id] : m_fingers) {
        used.insert(id);
    }
    int id = 0;
    while (used.count(id)) {
        ++id;
    }
    m_fingers[sdlFinger] = id;
    return id;
}

void SdlInputSource::ReleaseFinger(std::int64_t sdlFinger) {
    m_fingers.erase(sdlFinger);
}

// Adds nothing, one event or several to m_pending for each SDL event. Within a case the order of
// the pushes matters, since Collect passes it on unchanged.
void SdlInputSource::Feed(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            break; // SDL's mouse made from a finger: the finger's own events drive the pointer
        }
        Vec2 p = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        m_pending.push_back(InputEvent::PointerMove(p));
        if (m_mouseFingerDown) {
            m_pending.push_back(InputEvent::TouchMove(FingerId(kMouseFinger), p).FromMouse());
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                     : event.button.button == SDL_BUTTON_RIGHT  ? 1
                     : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
        // Buttons other than left, right and middle are dropped here too.
        if (button < 0 || event.button.which == SDL_TOUCH_MOUSEID) {
            break; // SDL's mouse made from a finger: the finger's own events drive the pointer
        }
        Vec2 p = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // The move goes first so that the pointer is already at the press or release point when
        // the button changes.
        m_pending.push_back(InputEvent::PointerMove(p));
        m_pending.push_back(down ? InputEvent::PointerDown(button, p) : InputEvent::PointerUp(button, p));
        // These touches do not go through m_fingerPointer: the mouse's own pointer events are
        // queued just above, and following the touch would press the button twice.
        if (m_mouseAsTouch && button == 0) {
            if (down && !m_mouseFingerDown) {
                m_mouseFingerDown = true;
                m_pending.push_back(InputEvent::TouchDown(FingerId(kMouseFinger), p).FromMouse());
            } else if (!down && m_mouseFingerDown) {
                m_mouseFingerDown = false;
                // The id is read before ReleaseFinger; asking for it afterwards would enter the
                // mouse's finger in the map again.
                m_pending.push_back(InputEvent::TouchUp(FingerId(kMouseFinger), p).FromMouse());
                ReleaseFinger(kMouseFinger);
            }
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are fractions of the window, so they are scaled to pixels before the
        // flip. At 1280 by 720, (0.5, 0.25) becomes (640, 180) from the top, then (640, 540) from
        // the bottom.
        Vec2 p = FromWindow(event.tfinger.x * static_cast<float>(m_screen.width),
                            event.tfinger.y * static_cast<float>(m_screen.height));
        int id = FingerId(event.tfinger.fingerId);
        const InputEvent touch = event.type == SDL_FINGERDOWN     ? InputEvent::TouchDown(id, p)
                                 : event.type == SDL_FINGERMOTION ? InputEvent::TouchMove(id, p)
                                                                  : InputEvent::TouchUp(id, p);
        m_pending.push_back(touch);
        m_fingerPointer.Follow(touch, m_pending);
        // Freed only after the TouchUp has its id, so the next finger down can reuse the number.
        if (event.type == SDL_FINGERUP) {
            ReleaseFinger(event.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) {
            break; // held keys stay held; repeats are no new presses
        }
        // The keycode follows the keyboard layout, so Key::A is the key that types "a", wherever
        // it sits. Keys with no counterpart are dropped.
        const Key key = KeyFromSdl(event.key.keysym.sym);
        if (key != Key::Unknown) {
            m_pending.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key)
                                                          : InputEvent::KeyUp(key));
        }
        break;
    }
    case SDL_SENSORUPDATE: {
        SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
        if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
            // At rest SDL reports the push against gravity, so the sign is flipped to point along
            // it: a device lying face up reads about +9.8 on z and becomes (0, 0, -1).
            m_pending.push_back(InputEvent::Accelerate(
                -Vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) / kStandardGravity));
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which); // a device index here, an instance id in the others
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Removing a pad that was never opened leaves the open one connected.
        if (m_pad && event.cdevice.which == m_padInstance) {
            ClosePad();
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The m_pad check drops readings that arrive with no pad open; the instance check drops
        // those of other pads.
        if (const auto axis = AxisFromSdl(event.caxis.axis);
            axis && m_pad && event.caxis.which == m_padInstance) {
            m_pending.push_back(InputEvent::PadAxisMoved(*axis, AxisValue(*axis, event.caxis.value)));
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = ButtonFromSdl(event.cbutton.button);
            button && m_pad && event.cbutton.which == m_padInstance) {
            m_pending.push_back(event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::PadButtonDown(*button)
                                                                       : InputEvent::PadButtonUp(*button));
        }
        break;
    default:
        break;
    }
}

// Events are appended after whatever `out` already holds, and clearing the queue ensures that each
// is delivered once.
void SdlInputSource::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

// Letters, digits and F1 to F12 are converted by offset, which needs each run to be contiguous and
// in the same order in Key: SDLK_c is 2 past SDLK_a, giving Key::C. Reordering those runs in the
// enum would break this silently.
Key SdlInputSource::KeyFromSdl(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
    }
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    }
    switch (keycode) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    // The keypad's Enter counts as Return, so games cannot tell the two apart.
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

} // namespace engine
