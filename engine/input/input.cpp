/*
 * Collects raw events from the scripted source and the added ones, and turns them into one stable
 * state per frame that the getters read. SampleFrame ages the previous state, puts events held
 * back earlier ahead of the new ones, shows the new ones to the tap and the filter, and passes the
 * rest to Apply. Apply changes the state, or defers an event that would hide a press or a release
 * from the frame; later events of that channel then wait too. Touches live in m_tracks and are
 * copied to m_touches at the end, so readers see finished results.
 */
#include "engine/input/input.h"

#include "engine/base/assert.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <set>
#include <utility>

namespace engine {

namespace {

// Events of one channel keep their order: once one is held back to the next frame, so are the
// later ones of that channel. Touches have a channel per finger; the pointer (its moves and
// buttons) one channel; each key its own.
using Channel = std::pair<int, int>;
constexpr int kTouchChannel = 0;
constexpr int kPointerChannel = 1;
constexpr int kKeyChannel = 2;
constexpr int kPadButtonChannel = 3;
// For events that Apply never defers, so sharing one channel cannot block them.
constexpr int kNoChannel = 4;

// Pointer moves share a channel with its buttons: when a press, a release and a move arrive
// together, the move waits behind the release, and the press frame still reads the point of the
// press.
Channel ChannelOf(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::TouchDown:
    case InputEvent::Type::TouchMove:
    case InputEvent::Type::TouchUp:
    case InputEvent::Type::TouchCancel:
        return {kTouchChannel, e.id};
    case InputEvent::Type::PointerMove:
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerUp:
        return {kPointerChannel, 0};
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
        return {kKeyChannel, static_cast<int>(e.key)};
    case InputEvent::Type::PadButtonDown:
    case InputEvent::Type::PadButtonUp:
        return {kPadButtonChannel, e.id};
    case InputEvent::Type::Acceleration:
    case InputEvent::Type::PadConnected:
    case InputEvent::Type::PadDisconnected:
    case InputEvent::Type::PadAxisMoved:
        break;
    }
    return {kNoChannel, 0};
}

// A track in one of these phases stays listed for the rest of its frame and is removed at the next
// sample.
bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace

Input::Input() = default;

// Takes ownership; sources are read in the order they were added.
void Input::AddSource(std::unique_ptr<InputSource> source) {
    ENGINE_ASSERT(source, "Input::AddSource needs a source");
    m_sources.push_back(std::move(source));
}

const Touch& Input::GetTouch(int index) const {
    ENGINE_ASSERT(index >= 0 && index < TouchCount(),
                  "Input::GetTouch index out of range: test TouchCount() first");
    return m_touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) const {
    // A button number out of range reads as not pressed instead of failing.
    return button >= 0 && button < kPointerButtons && m_buttons[static_cast<std::size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kPointerButtons && m_buttons[static_cast<std::size_t>(button)].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kPointerButtons && m_buttons[static_cast<std::size_t>(button)].up;
}

bool Input::GetKey(Key key) const {
    return m_keys[static_cast<std::size_t>(key)].held;
}
bool Input::GetKeyDown(Key key) const {
    return m_keys[static_cast<std::size_t>(key)].down;
}
bool Input::GetKeyUp(Key key) const {
    return m_keys[static_cast<std::size_t>(key)].up;
}

float Input::GetPadAxis(PadAxis axis) const {
    const auto index = static_cast<std::size_t>(axis);
    return index < m_padAxes.size() ? m_padAxes[index] : 0.0f;
}
bool Input::GetPadButton(PadButton button) const {
    const auto index = static_cast<std::size_t>(button);
    return index < m_padButtons.size() && m_padButtons[index].held;
}
bool Input::GetPadButtonDown(PadButton button) const {
    const auto index = static_cast<std::size_t>(button);
    return index < m_padButtons.size() && m_padButtons[index].down;
}
bool Input::GetPadButtonUp(PadButton button) const {
    const auto index = static_cast<std::size_t>(button);
    return index < m_padButtons.size() && m_padButtons[index].up;
}

void Input::RumblePad(float strength, float seconds) {
    // The scripted source is a member of its own, not an entry in m_sources, so it needs its own
    // call here and in SampleFrame.
    m_script.Rumble(strength, seconds);
    for (auto& source : m_sources) {
        source->Rumble(strength, seconds);
    }
}

void Input::OnFrameBegin(World& world) {
    SampleFrame(world.Clock().FrameCount());
}

void Input::SampleFrame(std::int64_t frame) {
    // The guard lets several services ask for the same frame. A second pass would clear the down
    // and up flags before others had read them. The initial -1 lets frame 0 through.
    if (frame == m_sampledFrame) {
        return;
    }
    m_sampledFrame = frame;

    // Down and up last for one frame; held carries over until an opposite event.
    for (ButtonState& b : m_buttons) {
        b.down = b.up = false;
    }
    for (ButtonState& k : m_keys) {
        k.down = k.up = false;
    }
    for (ButtonState& b : m_padButtons) {
        b.down = b.up = false;
    }
    // Runs before any event is applied, so that a finger that lifted last frame and touches again
    // finds no old track and begins a new touch.
    std::erase_if(m_tracks, [](const TouchTrack& t) { return IsFinished(t.touch.phase); });
    for (TouchTrack& t : m_tracks) {
        // The base for this frame's movement, taken once: moves from 10 to 12 and then 17 give a
        // delta of 7, not 5.
        t.lastFramePosition = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2(0.0f);
    }

    std::vector<InputEvent> events;
    // Held-back events go first, keeping each channel in order, and the swap leaves m_deferred
    // empty to receive this frame's.
    events.swap(m_deferred);
    // Marks where the new events start; the tap and the filter skip everything before it, having
    // seen those on an earlier frame.
    const std::size_t fresh = events.size();
    m_script.Collect(events);
    for (auto& source : m_sources) {
        source->Collect(events);
    }
    if (m_tap) {
        m_tap(std::vector<InputEvent>(events.begin() + static_cast<std::ptrdiff_t>(fresh), events.end()));
    }
    if (m_filter) {
        // Only the new events: those held back from the last frame were let through then.
        events.erase(std::remove_if(events.begin() + static_cast<std::ptrdiff_t>(fresh), events.end(),
                                    [&](const InputEvent& e) { return m_filter(e); }),
                     events.end());
    }

    std::set<Channel> held;
    // Apply reports a deferral by growing m_deferred, which blocks the channel for the rest of the
    // frame. A key going down, up and down again in one batch is spread over three frames: press,
    // release, press.
    for (const InputEvent& e : events) {
        Channel channel = ChannelOf(e);
        if (held.count(channel)) {
            m_deferred.push_back(e);
            continue;
        }
        std::size_t before = m_deferred.size();
        Apply(e, m_deferred);
        if (m_deferred.size() != before) {
            held.insert(channel);
        }
    }

    // Tracks are appended as touches begin and erased without reordering, so the oldest touch
    // stays at index 0.
    m_touches.clear();
    for (const TouchTrack& t : m_tracks) {
        m_touches.push_back(t.touch);
    }
}

// Sets a flag only on a real change, so a repeated down event for a held key does not read as a
// new press.
void Input::Press(ButtonState& state, bool pressed) {
    if (pressed && !state.held) {
        state.held = true;
        state.down = true;
    } else if (!pressed && state.held) {
        state.held = false;
        state.up = true;
    }
}

void Input::Apply(const InputEvent& e, std::vector<InputEvent>& deferred) {
    // Meaningful for touch events only; in other events the id is a button or an axis, and a match
    // with a finger is chance.
    auto track = std::find_if(m_tracks.begin(), m_tracks.end(),
                              [&](const TouchTrack& t) { return t.touch.fingerId == e.id; });
    bool isTouch = e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchMove ||
                   e.type == InputEvent::Type::TouchUp || e.type == InputEvent::Type::TouchCancel;
    if (isTouch && track != m_tracks.end() && IsFinished(track->touch.phase)) {
        deferred.push_back(e); // the finger lifted this frame; what follows belongs to the next
        return;
    }
    if (e.type == InputEvent::Type::TouchDown && !e.fromMouse) {
        m_touchScreenSeen = true;
    }
    switch (e.type) {
    case InputEvent::Type::TouchDown:
        if (track == m_tracks.end()) {
            TouchTrack t;
            t.touch.fingerId = e.id;
            t.touch.phase = TouchPhase::Began;
            t.touch.position = e.position;
            t.lastFramePosition = e.position;
            t.fromMouse = e.fromMouse;
            m_tracks.push_back(t);
        } else {
            track->touch.position = e.position; // a repeated down: the finger is still there
        }
        break;
    case InputEvent::Type::TouchMove:
        if (track != m_tracks.end()) {
            track->touch.position = e.position;
            // A touch that moves in its first frame stays Began with a zero delta, so the game
            // cannot miss the start; only its position follows.
            if (track->touch.phase != TouchPhase::Began) {
                track->touch.phase = TouchPhase::Moved;
                track->touch.deltaPosition = e.position - track->lastFramePosition;
            }
        }
        break;
    case InputEvent::Type::TouchUp:
    case InputEvent::Type::TouchCancel:
        // An up or cancel for a finger without a track is ignored, for example when the filter
        // took its down.
        if (track == m_tracks.end()) {
            break;
        }
        if (track->touch.phase == TouchPhase::Began) {
            deferred.push_back(e); // let the frame see the touch begin first
            break;
        }
        // A cancel keeps the last known position and movement; only a real lift brings a new
        // point.
        if (e.type == InputEvent::Type::TouchUp) {
            track->touch.position = e.position;
            track->touch.deltaPosition = e.position - track->lastFramePosition;
            track->touch.phase = TouchPhase::Ended;
        } else {
            track->touch.phase = TouchPhase::Canceled;
        }
        break;
    case InputEvent::Type::PointerMove:
        m_pointerPosition = e.position;
        break;
    case InputEvent::Type::PointerDown:
    case InputEvent::Type::PointerUp: {
        if (e.id < 0 || e.id >= kPointerButtons) {
            break;
        }
        ButtonState& b = m_buttons[static_cast<std::size_t>(e.id)];
        bool pressed = e.type == InputEvent::Type::PointerDown;
        // A button shows one edge per frame. If it went down in this frame, its release waits for
        // the next, and the reverse; keys and pad buttons below follow the same rule.
        if ((pressed && b.up) || (!pressed && b.down)) {
            deferred.push_back(e);
            break;
        }
        // Decided on a fresh primary press and kept until the next one. The event's own position
        // is not read, so the touch and the pointer's move must both have been applied before
        // this, and the points must be exactly equal.
        if (pressed && !b.held && e.id == 0) {
            // A finger's pointer goes down where that finger went down, in the same frame.
            m_pointerPressByTouch = std::any_of(m_tracks.begin(), m_tracks.end(), [&](const TouchTrack& t) {
                return !t.fromMouse && t.touch.phase == TouchPhase::Began &&
                       t.touch.position == m_pointerPosition;
            });
        }
        Press(b, pressed);
        break;
    }
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
        auto index = static_cast<std::size_t>(e.key);
        // Checked before indexing, so unmapped keys leave no state behind.
        if (index >= m_keys.size() || e.key == Key::Unknown) {
            break;
        }
        ButtonState& k = m_keys[index];
        bool pressed = e.type == InputEvent::Type::KeyDown;
        if ((pressed && k.up) || (!pressed && k.down)) {
            deferred.push_back(e);
            break;
        }
        Press(k, pressed);
        break;
    }
    case InputEvent::Type::Acceleration:
        m_acceleration = e.acceleration;
        break;
    case InputEvent::Type::PadConnected:
        m_padConnected = true;
        break;
    case InputEvent::Type::PadDisconnected:
        // Releases the buttons at once, without the deferral above: one pressed earlier in this
        // same frame reads both down and up.
        m_padConnected = false;
        ReleasePad();
        break;
    case InputEvent::Type::PadAxisMoved:
        if (e.id >= 0 && e.id < static_cast<int>(m_padAxes.size())) {
            m_padAxes[static_cast<std::size_t>(e.id)] = e.value;
        }
        break;
    case InputEvent::Type::PadButtonDown:
    case InputEvent::Type::PadButtonUp: {
        if (e.id < 0 || e.id >= static_cast<int>(m_padButtons.size())) {
            break;
        }
        ButtonState& b = m_padButtons[static_cast<std::size_t>(e.id)];
        bool pressed = e.type == InputEvent::Type::PadButtonDown;
        if ((pressed && b.up) || (!pressed && b.down)) {
            deferred.push_back(e);
            break;
        }
        Press(b, pressed);
        break;
    }
    }
}

// A pad pulled out mid-press: its held buttons are released (seen as up this frame) and its
// sticks centre, so that nothing it drove keeps going.
void Input::ReleasePad() {
    m_padAxes.fill(0.0f);
    for (ButtonState& b : m_padButtons) {
        // Press skips buttons that are not held, so only those let go by the disconnect report up.
        Press(b, false);
    }
}

} // namespace engine
