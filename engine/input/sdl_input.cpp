#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace engine {

namespace {
// The mouse's finger, apart from real fingers' ids.
constexpr std::int64_t kMouseFinger = -1000;
constexpr float kStandardGravity = 9.80665f;

InputEvent Event(InputEvent::Type type, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
}
} // namespace

Vec2 SdlInputSource::FromWindow(float x, float y) const {
    return {x, static_cast<float>(m_screen.height) - y};
}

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

void SdlInputSource::Feed(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        Vec2 p = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        m_pending.push_back(Event(InputEvent::Type::PointerMove, 0, p));
        if (m_mouseFingerDown) {
            m_pending.push_back(Event(InputEvent::Type::TouchMove, FingerId(kMouseFinger), p));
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
        if (button < 0) {
            break;
        }
        Vec2 p = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        m_pending.push_back(Event(InputEvent::Type::PointerMove, 0, p));
        m_pending.push_back(
            Event(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, button, p));
        // A mouse that SDL made from a finger already has its touch events.
        if (m_mouseAsTouch && button == 0 && event.button.which != SDL_TOUCH_MOUSEID) {
            if (down && !m_mouseFingerDown) {
                m_mouseFingerDown = true;
                m_pending.push_back(Event(InputEvent::Type::TouchDown, FingerId(kMouseFinger), p));
            } else if (!down && m_mouseFingerDown) {
                m_mouseFingerDown = false;
                m_pending.push_back(Event(InputEvent::Type::TouchUp, FingerId(kMouseFinger), p));
                ReleaseFinger(kMouseFinger);
            }
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Vec2 p = FromWindow(event.tfinger.x * static_cast<float>(m_screen.width),
                            event.tfinger.y * static_cast<float>(m_screen.height));
        int id = FingerId(event.tfinger.fingerId);
        InputEvent::Type type = event.type == SDL_FINGERDOWN     ? InputEvent::Type::TouchDown
                                : event.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                                                 : InputEvent::Type::TouchUp;
        m_pending.push_back(Event(type, id, p));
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
        InputEvent e;
        e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = KeyFromSdl(event.key.keysym.sym);
        if (e.key != Key::Unknown) {
            m_pending.push_back(e);
        }
        break;
    }
    case SDL_SENSORUPDATE: {
        SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
        if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
            InputEvent e;
            e.type = InputEvent::Type::Acceleration;
            e.acceleration =
                -Vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) / kStandardGravity;
            m_pending.push_back(e);
        }
        break;
    }
    default:
        break;
    }
}

void SdlInputSource::Collect(std::vector<InputEvent>& out) {
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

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
