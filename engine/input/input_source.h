#pragma once
// Where input comes from. A source reports what happened since the last frame as a list of
// events; the Input service turns them into the frame's state. Positions are screen pixels with
// the origin at the bottom-left corner and +y up, as the game's input code expects (a stroke from
// (100, 100) to (110, 300) goes up the screen).
//
// ScriptedInput is the source of tests and headless scripts: call it between frames and the
// next frame sees the events. The window adds a source fed by SDL (sdl_input.h).

#include "engine/input/keys.h"
#include "engine/math/math.h"

#include <vector>

namespace engine {

struct InputEvent {
    enum class Type {
        TouchDown,    // finger `id` touches at `position`
        TouchMove,    // finger `id` moves to `position`
        TouchUp,      // finger `id` lifts at `position`
        TouchCancel,  // the system took finger `id` away (a call, a gesture)
        PointerMove,  // the pointer moves to `position`
        PointerDown,  // pointer button `id` (0 primary, 1 secondary, 2 middle) goes down
        PointerUp,    // pointer button `id` goes up
        Acceleration, // the device's acceleration becomes `acceleration` (in g)
        KeyDown,
        KeyUp,
    };
    Type type = Type::PointerMove;
    int id = 0;
    Vec2 position{0.0f};
    Vec3 acceleration{0.0f};
    Key key = Key::Unknown;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events since the last call, oldest first. Main thread.
    virtual void Collect(std::vector<InputEvent>& out) = 0;
};

class ScriptedInput final : public InputSource {
public:
    void TouchBegin(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchEnd(int fingerId, Vec2 position);
    void TouchCancel(int fingerId);
    void PointerMove(Vec2 position);
    void PointerDown(int button = 0);
    void PointerUp(int button = 0);
    // Moves the pointer to `position`, then presses and releases the primary button there: one
    // tap, seen as a press in the next frame and a release in the one after.
    void PointerClick(Vec2 position);
    void SetAcceleration(Vec3 g);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Push(const InputEvent& event) { m_pending.push_back(event); }

    void Collect(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> m_pending;
};

} // namespace engine
