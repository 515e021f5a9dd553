#pragma once
// The guide-following driver's eyes and hands. Before each frame it looks at what the screen shows
// of the way (the chevrons painted on the road ahead, the banner's words, the HUD's arrow, the
// speedometer, the alignment readout while parking) and at the coach as it is drawn, and works a
// game pad as a player would: the left stick steers, the right trigger drives, the left trigger
// brakes and reverses. It knows nothing of the level's route or its file; where no chevron shows, it
// steers by the HUD's arrow. Stuck, it presses the HUD's "Back on the road" button, as a player
// would.
//
// Its pad reaches the game through the input's scripted source, the way a player's pad does, so
// the replay of its run replays a pad.

#include "engine/base/ref.h"
#include "engine/math/math.h"

#include <optional>
#include <string>
#include <vector>

class DrivingHud;
class RouteGuidance;

namespace engine {
class Button;
class CarController;
class World;
} // namespace engine

namespace busgame {

// What the screen shows that the driver reads, gathered once a frame.
struct GuideSight {
    std::vector<engine::Vec2> marks;     // the chevrons, nearest first (world x, z)
    std::vector<engine::Vec2> pointings; // the way each points
    std::string banner;                  // the goal's words: "Turn right in 40 m"
    float pointerDegrees = 0.0f;         // the HUD's arrow, clockwise on the screen
    engine::Vec2 cameraForward{0.0f, 1.0f};
    float speedKmh = 0.0f;            // the speedometer's number (no sign)
    std::optional<float> alignMetres; // the readout's metres still to go, while it shows
    bool backOnRoadShown = false;     // the HUD's button is there to press
    engine::Vec2 backOnRoadAt{0.0f};  // its middle, screen pixels from the top-left
};

// What it looks at: the HUD, the guidance and the button, found once by their types.
struct GuideScreen {
    engine::Ref<DrivingHud> hud;
    engine::Ref<RouteGuidance> guidance;
    engine::Ref<engine::Button> backOnRoad;
};

// Reads the sight from the running game's screen, finding what `screen` does not hold yet.
GuideSight LookAtScreen(engine::World& world, GuideScreen& screen);

class GuideFollower {
public:
    explicit GuideFollower(engine::World& world) : m_world(world) {}

    // Looks, decides and works the pad for the coming frame.
    void BeforeFrame(engine::CarController& car);
    // Game seconds it has stood still with something to follow.
    double StandingSeconds() const;
    // Times it pressed "Back on the road".
    int BackPresses() const { return m_backPresses; }
    // What it does now, for the timeline when it changes: "following the line", "reversing".
    const std::string& Doing() const { return m_doing; }

    // The stick's reading that steers `share` of full lock past the pad's dead zone (-1 .. 1).
    static float StickFor(float share);

private:
    struct Hands {
        float steering = 0.0f; // -1 .. 1
        float throttle = 0.0f; // -1 (brake, then reverse) .. 1
    };
    Hands Forward(const GuideSight& sight, const engine::CarController& car);
    Hands Backward(const GuideSight& sight, const engine::CarController& car);
    void Work(const Hands& hands);
    std::vector<engine::Vec2> Line(const GuideSight& sight, engine::Vec2 rear);

    engine::World& m_world;
    GuideScreen m_screen;
    std::vector<engine::Vec2> m_remembered; // chevrons seen and since driven over, oldest first
    bool m_reversing = false;
    double m_standingSince = -1.0;
    double m_lastPress = -1e9;
    int m_backPresses = 0;
    std::string m_doing;
    float m_stick = 0.0f, m_right = 0.0f, m_left = 0.0f; // the pad as it was last worked
};

} // namespace busgame
