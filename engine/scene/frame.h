#pragma once
// The frame, written once. World::Step runs the phases of kFrame in the order listed, and in each
// phase that services take part in, every service that names the phase, by rank (lower first;
// services of one rank in the order they were provided). docs/ARCHITECTURE.md draws the same
// table, and a test reads this one back against it.
//
// A service names its place with a FrameSlot: the phases whose hook it implements and its rank.
// A hook of a phase the service does not name is never called, so a service that adds a hook
// adds its phase too. The ranks below are the engine's; a program places its own services
// between them (the ad card right after the banner insets, the replay recorder after everything).

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

enum class FramePhase : std::uint8_t {
    Input,       // services sample input (OnFrameBegin); then the main-thread queue is drained
    FixedSteps,  // 0.02 s steps of game time, as many as are due: FixedUpdate, then OnFixedStep
    Start,       // Start of each component that became active and enabled before this frame
    Update,      // Update of every started, enabled component on an active object
    Sequences,   // timed sequences and delayed calls whose game time has come
    Destruction, // delayed destructions whose time has come
    Gui,         // the immediate-mode GUI pass: OnGuiBegin, each OnGUI, OnGuiEnd
    Late,        // work on the frame's finished state: drawing and sound (OnLate)
    SceneSwitch, // a requested scene switch is carried out
    End,         // OnFrameEnd; then destroyed objects are freed
};

struct FramePhaseInfo {
    FramePhase phase;
    std::string_view name; // as the frame table names it
    std::string_view runs; // what the world itself does in it
    bool services;         // whether services take part
};

inline constexpr std::array<FramePhaseInfo, 10> kFrame = {{
    {FramePhase::Input, "input", "the services' OnFrameBegin, then the main-thread queue", true},
    {FramePhase::FixedSteps, "fixed steps", "per 0.02 s step: FixedUpdate, then the services' OnFixedStep",
     true},
    {FramePhase::Start, "start", "Start of components enabled before this frame", false},
    {FramePhase::Update, "update", "Update, in creation order", false},
    {FramePhase::Sequences, "sequences", "timed sequences and delayed calls that are due", false},
    {FramePhase::Destruction, "destruction", "delayed destructions that are due", false},
    {FramePhase::Gui, "gui", "OnGuiBegin, every OnGUI, OnGuiEnd", true},
    {FramePhase::Late, "late", "the services' OnLate: drawing and sound", true},
    {FramePhase::SceneSwitch, "scene switch", "a requested scene switch", false},
    {FramePhase::End, "end", "the services' OnFrameEnd, then destroyed objects are freed", true},
}};

constexpr std::string_view FramePhaseName(FramePhase phase) {
    return kFrame[static_cast<std::size_t>(phase)].name;
}

// A set of phases.
class FramePhases {
public:
    constexpr FramePhases() = default;
    constexpr FramePhases(FramePhase phase) : m_bits(Bit(phase)) {}
    constexpr FramePhases operator|(FramePhases other) const { return FramePhases(m_bits | other.m_bits); }
    constexpr bool Has(FramePhase phase) const { return (m_bits & Bit(phase)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }

private:
    constexpr explicit FramePhases(std::uint16_t bits) : m_bits(bits) {}
    static constexpr std::uint16_t Bit(FramePhase phase) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(phase));
    }
    std::uint16_t m_bits = 0;
};

constexpr FramePhases operator|(FramePhase a, FramePhase b) {
    return FramePhases(a) | FramePhases(b);
}

// Where a service runs in the frame. A service with no phases (the store, the settings) is only
// asked for what it knows and is not in the table.
struct FrameSlot {
    std::string_view name; // as the frame table lists it
    FramePhases phases;
    int rank = 0;
};

// The engine's services' ranks, in the order the frame needs them: loads that finished hand over
// their templates before anything reads the frame's input; the input before the driving controls
// and the UI that read it; the UI's presses before the focus and the GUI; work queued by other
// threads after the input; physics in the fixed steps; the loading screen's switch at the end.
namespace frame_rank {
inline constexpr int kContent = 100;
inline constexpr int kInput = 200;
inline constexpr int kDriving = 300;
inline constexpr int kUiEvents = 400;
inline constexpr int kUiFocus = 410;
inline constexpr int kGui = 420;
inline constexpr int kDispatcher = 500;
inline constexpr int kAds = 510;
// The insets of this frame's layout and drawing; the UI's presses (ranked above) are hit-tested
// against the last frame's, which is what the player saw (the window keeps them: Display::Resize).
inline constexpr int kBannerInsets = 520;
inline constexpr int kPhysics = 600;
inline constexpr int kLoadingScreen = 700;
// Drawing and sound look at the frame once everything else has run.
inline constexpr int kPresent = 900;
// A recorder sees each frame end after every other service.
inline constexpr int kLast = 1000;
} // namespace frame_rank

} // namespace engine
