#pragma once
// Where input comes from. A source reports what happened since the last frame as a list of
// events; the Input service turns them into the frame's state. Positions are screen pixels with
// the origin at the bottom-left corner and +y up, as the game's input code expects (a stroke from
// (100, 100) to (110, 300) goes up the screen).
//
// Events are made with the named constructors below (InputEvent::TouchDown(0, {100, 100})), in
// sources and tests alike, so that every event of a kind carries its fields the same way.
//
// ScriptedInput is the source of tests and headless scripts: call it between frames and the
// next frame sees the events. The window adds a source fed by SDL (sdl_input.h).

#include "engine/input/keys.h"
#include "engine/input/pad.h"
#include "engine/math/math.h"

#include <vector>

namespace engine {

struct InputEvent {
    enum class Type {
        TouchDown,       // finger `id` touches at `position`
        TouchMove,       // finger `id` moves to `position`
        TouchUp,         // finger `id` lifts at `position`
        TouchCancel,     // the system took finger `id` away (a call, a gesture)
        PointerMove,     // the pointer moves to `position`
        PointerDown,     // pointer button `id` (0 primary, 1 secondary, 2 middle) goes down
        PointerUp,       // pointer button `id` goes up
        Acceleration,    // the device's acceleration becomes `acceleration` (in g)
        KeyDown,         // `key` goes down
        KeyUp,           // `key` goes up
        PadConnected,    // a game pad is attached
        PadDisconnected, // the game pad is gone: its axes read 0 and its buttons are released
        PadAxisMoved,    // pad axis `id` (a PadAxis) now reads `value`
        PadButtonDown,   // pad button `id` (a PadButton) goes down
        PadButtonUp,     // pad button `id` goes up
    };
    Type type = Type::PointerMove;
    int id = 0;
    Vec2 position{0.0f};
    Vec3 acceleration{0.0f};
    Key key = Key::Unknown;
    float value = 0.0f; // a pad axis's reading
    // A touch made by the mouse standing in for a finger (not a touch screen's).
    bool fromMouse = false;

    static InputEvent TouchDown(int fingerId, Vec2 position) {
        return At(Type::TouchDown, fingerId, position);
    }
    static InputEvent TouchMove(int fingerId, Vec2 position) {
        return At(Type::TouchMove, fingerId, position);
    }
    static InputEvent TouchUp(int fingerId, Vec2 position) { return At(Type::TouchUp, fingerId, position); }
    static InputEvent TouchCancel(int fingerId) { return At(Type::TouchCancel, fingerId, Vec2(0.0f)); }
    // The same touch, marked as the mouse's.
    InputEvent FromMouse() const {
        InputEvent e = *this;
        e.fromMouse = true;
        return e;
    }
    static InputEvent PointerMove(Vec2 position) { return At(Type::PointerMove, 0, position); }
    // `position` is where the pointer is; sources that know it pass it, scripts need not.
    static InputEvent PointerDown(int button, Vec2 position = Vec2(0.0f)) {
        return At(Type::PointerDown, button, position);
    }
    static InputEvent PointerUp(int button, Vec2 position = Vec2(0.0f)) {
        return At(Type::PointerUp, button, position);
    }
    static InputEvent Accelerate(Vec3 g);
    static InputEvent KeyDown(Key key) { return ForKey(Type::KeyDown, key); }
    static InputEvent KeyUp(Key key) { return ForKey(Type::KeyUp, key); }
    static InputEvent PadConnected() { return At(Type::PadConnected, 0, Vec2(0.0f)); }
    static InputEvent PadDisconnected() { return At(Type::PadDisconnected, 0, Vec2(0.0f)); }
    // `value` is clamped to the axis's range (-1 .. 1; the triggers 0 .. 1).
    static InputEvent PadAxisMoved(PadAxis axis, float value);
    static InputEvent PadButtonDown(PadButton button) {
        return At(Type::PadButtonDown, static_cast<int>(button), Vec2(0.0f));
    }
    static InputEvent PadButtonUp(PadButton button) {
        return At(Type::PadButtonUp, static_cast<int>(button), Vec2(0.0f));
    }

private:
    static InputEvent At(Type type, int id, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = position;
        return e;
    }
    static InputEvent ForKey(Type type, Key key) {
        InputEvent e = At(type, 0, Vec2(0.0f));
        e.key = key;
        return e;
    }
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events since the last call, oldest first. Main thread.
    virtual void Collect(std::vector<InputEvent>& out) = 0;
    // Rumbles the source's game pad, when it has one: `strength` 0 .. 1 for `seconds`.
    virtual void Rumble(float strength, float seconds) {
        (void)strength;
        (void)seconds;
    }
};

// The pointer a touch screen's first finger drives, as phones and SDL's touch mouse have it: while
// no finger holds the pointer, the next finger down takes it (the pointer moves there and its
// primary button goes down), moves it, and lets go when it lifts or is cancelled. Other fingers
// leave the pointer alone. Every source of touches (the window's, the scripted one) passes its
// touch events through one of these, so that a tap presses buttons wherever it comes from.
class FingerPointer {
public:
    // Appends the pointer events that the touch event `touch` makes; other events make none.
    void Follow(const InputEvent& touch, std::vector<InputEvent>& out);

private:
    bool m_held = false;
    int m_finger = 0; // the finger holding the pointer, while m_held
};

// Touches also drive the pointer through a FingerPointer, as in the window.
class ScriptedInput final : public InputSource {
public:
    void TouchBegin(int fingerId, Vec2 position) { PushTouch(InputEvent::TouchDown(fingerId, position)); }
    void TouchMove(int fingerId, Vec2 position) { PushTouch(InputEvent::TouchMove(fingerId, position)); }
    void TouchEnd(int fingerId, Vec2 position) { PushTouch(InputEvent::TouchUp(fingerId, position)); }
    void TouchCancel(int fingerId) { PushTouch(InputEvent::TouchCancel(fingerId)); }
    void PointerMove(Vec2 position) { Push(InputEvent::PointerMove(position)); }
    void PointerDown(int button = 0) { Push(InputEvent::PointerDown(button)); }
    void PointerUp(int button = 0) { Push(InputEvent::PointerUp(button)); }
    // Moves the pointer to `position`, then presses and releases the primary button there: one
    // tap, seen as a press in the next frame and a release in the one after.
    void PointerClick(Vec2 position);
    void SetAcceleration(Vec3 g) { Push(InputEvent::Accelerate(g)); }
    void KeyDown(Key key) { Push(InputEvent::KeyDown(key)); }
    void KeyUp(Key key) { Push(InputEvent::KeyUp(key)); }
    void SetPadAxis(PadAxis axis, float value) { Push(InputEvent::PadAxisMoved(axis, value)); }
    void PadButtonDown(PadButton button) { Push(InputEvent::PadButtonDown(button)); }
    void PadButtonUp(PadButton button) { Push(InputEvent::PadButtonUp(button)); }
    void Push(const InputEvent& event) { m_pending.push_back(event); }

    void Collect(std::vector<InputEvent>& out) override;

private:
    void PushTouch(const InputEvent& touch);

    std::vector<InputEvent> m_pending;
    FingerPointer m_fingerPointer;
};

} // namespace engine
