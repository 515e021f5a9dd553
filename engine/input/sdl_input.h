#pragma once
// The window's input source: turns SDL events into input events. The window feeds it every
// event it polls; the Input service collects them at the start of the frame.
//
// Conversions: SDL counts y down from the top of the window, input counts it up from the bottom
// (y = screen height - SDL y); finger positions (0 to 1 in SDL) become pixels of the screen.
// The first finger drives the pointer (and with it the UI) through a FingerPointer, as scripted
// touches do; the mouse events SDL makes from a finger are left out, so that a tap presses once. With
// `mouseAsTouch` the left mouse button also acts as a finger, so that the game's touch controls (swipes,
// camera drags) can be played with a mouse. The accelerometer's reading (m/s^2, device axes) becomes
// acceleration in g as the game expects it: lying flat, face up, reads (0, 0, -1).
//
// Game pads: the source opens the first game controller SDL reports attached (SDL reports those
// present at start-up as attached too) and reports its axes and buttons as pad events; the stick's
// y counts up, as input positions do. Other controllers are ignored until the open one is pulled
// out. Rumble plays on the open one. Needs SDL's game-controller subsystem (the window starts it).

#include "engine/input/input_source.h"
#include "engine/input/keys.h"
#include "engine/scene/display.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace engine {

class SdlInputSource final : public InputSource {
public:
    // `screen` is the world's display, which the window keeps at the window's size.
    explicit SdlInputSource(const Display& screen, bool mouseAsTouch = true)
        : m_screen(screen), m_mouseAsTouch(mouseAsTouch) {}
    // Closes the game pad it opened.
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Events it does not know are ignored.
    void Feed(const SDL_Event& event);
    void Collect(std::vector<InputEvent>& out) override;
    // Rumbles the open game pad; nothing without one (or when the pad has no motors).
    void Rumble(float strength, float seconds) override;
    bool HasPad() const { return m_pad != nullptr; }

    // The key of an SDL key code (SDL_Keycode), Key::Unknown for others.
    static Key KeyFromSdl(std::int32_t keycode);

private:
    Vec2 FromWindow(float x, float y) const;
    int FingerId(std::int64_t sdlFinger);
    void ReleaseFinger(std::int64_t sdlFinger);
    void OpenPad(int deviceIndex);
    void ClosePad();

    const Display& m_screen;
    bool m_mouseAsTouch;
    std::vector<InputEvent> m_pending;
    FingerPointer m_fingerPointer;
    std::map<std::int64_t, int> m_fingers; // SDL finger id -> our small id
    bool m_mouseFingerDown = false;
    void* m_pad = nullptr;           // SDL_GameController*
    std::int32_t m_padInstance = -1; // SDL's joystick instance id of m_pad
};

} // namespace engine
