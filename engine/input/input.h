#pragma once
// The frame's input: touches, the pointer, the accelerometer, keys and the game pad, sampled once
// at the start of every frame from the sources (the scripted source always, plus any added, such
// as the window's SDL source). Positions are screen pixels, origin bottom-left, +y up.
//
// Touches are listed in the order they began (the oldest at index 0). A touch is Began on the
// frame it goes down, then Moved (if it moved since the last frame; deltaPosition is that
// movement) or Stationary, and Ended or Canceled on the frame it lifts; it is gone in the frame
// after that. The pointer's buttons are held, down (this frame) and up (this frame).
//
// No press is lost between frames: when a finger, a pointer button, a key or a pad button goes
// down and up again within one frame's events, this frame sees the press and the next frame the
// release. A pad axis reads the last value reported before the frame.
//
// Provide Input before the services that read it (UiEvents, Gui); they sample it themselves
// when they come first, so the order is safe either way.

#include "engine/input/input_source.h"
#include "engine/input/keys.h"
#include "engine/math/math.h"
#include "engine/scene/service.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f}; // movement since the last frame, pixels
};

class Input : public Service {
public:
    static constexpr int kPointerButtons = 3;

    Input();

    // The scripted source: tests and headless scripts feed the game through it.
    ScriptedInput& Script() { return m_script; }
    // Another source, read after the scripted one each frame.
    void AddSource(std::unique_ptr<InputSource> source);
    // A filter that sees each new event before the frame applies it; events it returns true for
    // are taken and never reach the game (a full-screen ad over the game takes the touches meant
    // for it). Empty for none. Events held back to a later frame are not filtered again.
    using EventFilter = std::function<bool(const InputEvent&)>;
    void SetEventFilter(EventFilter filter) { m_filter = std::move(filter); }
    // Sees the new events of each frame, in the order collected and before the filter, once per
    // sampled frame (with none, too): fed again in that order with the same filter, they make the
    // same frames (a replay records them). Empty for none.
    using EventTap = std::function<void(const std::vector<InputEvent>&)>;
    void SetEventTap(EventTap tap) { m_tap = std::move(tap); }

    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // `index` from 0 to TouchCount() - 1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return m_touches; }
    // Whether a touch screen's finger (not the mouse standing in for one) has touched since the
    // game started: on-screen controls show from then on.
    bool HasSeenTouchScreen() const { return m_touchScreenSeen; }

    // `button` 0 is the primary one (a finger on a touch screen).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return m_pointerPosition; }
    // Whether the primary button's last press was a touch screen's finger driving the pointer (a
    // tap: felt on a phone), not the mouse, nor the mouse standing in for a finger. Told from the
    // finger that went down in the same frame at the point the pointer went down at.
    bool IsPointerPressByTouch() const { return m_pointerPressByTouch; }

    // The device's acceleration in g; (0, 0, 0) where there is no accelerometer.
    Vec3 Acceleration() const { return m_acceleration; }

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    // The game pad: connected from its PadConnected event to its PadDisconnected one. Its state
    // reads neutral (axes 0, buttons up) while none is connected, unless a script sets it.
    bool IsPadConnected() const { return m_padConnected; }
    float GetPadAxis(PadAxis axis) const;
    bool GetPadButton(PadButton button) const;
    bool GetPadButtonDown(PadButton button) const;
    bool GetPadButtonUp(PadButton button) const;
    // Rumbles the game pad of every source that has one: `strength` 0 .. 1 for `seconds`.
    void RumblePad(float strength, float seconds);

    // Samples the sources once per frame; further calls in the same frame do nothing.
    FrameSlot Slot() const override { return {"input", FramePhase::Input, frame_rank::kInput}; }
    void OnFrameBegin(World& world) override;
    // Samples for frame `frame` (the world's frame count), for the services that read input.
    void SampleFrame(std::int64_t frame);

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct TouchTrack {
        Touch touch;
        Vec2 lastFramePosition{0.0f};
        bool changedThisFrame = false;
        bool fromMouse = false; // the mouse standing in for a finger
    };

    void Apply(const InputEvent& event, std::vector<InputEvent>& deferred);
    static void Press(ButtonState& state, bool pressed);
    void ReleasePad();

    ScriptedInput m_script;
    std::vector<std::unique_ptr<InputSource>> m_sources;
    std::vector<InputEvent> m_deferred; // events held back to the next frame
    std::int64_t m_sampledFrame = -1;

    std::vector<TouchTrack> m_tracks;
    std::vector<Touch> m_touches;
    std::array<ButtonState, kPointerButtons> m_buttons{};
    Vec2 m_pointerPosition{0.0f};
    Vec3 m_acceleration{0.0f};
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> m_keys{};
    bool m_padConnected = false;
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> m_padAxes{};
    std::array<ButtonState, static_cast<std::size_t>(PadButton::Count)> m_padButtons{};
    EventFilter m_filter;
    EventTap m_tap;
    bool m_touchScreenSeen = false;
    bool m_pointerPressByTouch = false;
};

} // namespace engine
