#pragma once
// The player's driving controls: one service that, in the frame's input step (after Input has
// sampled the frame), combines every feed into the frame's DrivingInput and hands it to the
// player's vehicle before the fixed steps, so that a key pressed before a frame moves the car in
// that frame's physics. Keys, the pad, on-screen controls and tilt all take this one path, so a
// playtest's keys and a player's keys drive alike and a replay that records the input (or the
// events behind it) drives the same way again.
//
// The feeds, in order:
//   keyboard: Up/W throttle, Down/S reverse (a brake while rolling forward), Left/A and Right/D
//     steer, Space handbrake, H horn. Keys are digital, so their steering moves towards the held
//     direction by 1 / kKeySteerSeconds per second of game time (full lock after 0.25 s) and
//     back to the centre the same way once released: on the game clock, so it is exact in
//     headless runs and holds while the game is paused.
//   game pad: the left stick steers, the right trigger drives, the left trigger reverses and
//     brakes, A is the handbrake, the left stick pressed in is the horn; a dead zone of
//     kPadDeadZone keeps a worn stick from steering on its own.
//   added feeds (DrivingFeed): on-screen pedals and wheel, tilt.
// They combine as hands on one set of controls do: throttle and steering add up and are clamped
// to -1 .. 1, brake and handbrake take the strongest, the horn sounds if any feed sounds it.
//
// The player's vehicle is the car of the PlayerDriver enabled most recently that is still
// enabled (the bus of the level; a vehicle hidden until the level starts has none). A car whose
// own object has an enabled Autopilot is left to the autopilot, though it stays the player's
// vehicle (the camera, the sounds and the screenshot line follow it). A vehicle that stops being
// the player's is given a neutral input, so that it does not drive on by itself.
//
// Provide it after Input and before any scene loads (PlayerDrivers find it when they are
// enabled); without it, PlayerDrivers do nothing.

#include "engine/base/ref.h"
#include "engine/scene/service.h"
#include "engine/vehicle/car_controller.h"

#include <vector>

namespace engine {

class PlayerDriver;
class World;

// A source of driving input besides the keyboard and the pad: on-screen controls, tilt.
class DrivingFeed {
public:
    virtual ~DrivingFeed() = default;
    // What this feed asks for in this frame; called once per frame in the input step, after
    // Input has sampled. Values outside the ranges are clamped when combined.
    virtual DrivingInput Read(World& world) = 0;
};

class DrivingControls final : public Service {
public:
    static constexpr float kKeySteerSeconds = 0.25f; // a held key's steering, centre to full lock
    static constexpr float kPadDeadZone = 0.15f;     // of the stick's and the triggers' travel

    DrivingControls();
    ~DrivingControls() override;

    // Feeds are read in the order added, after the keyboard and the pad. A feed must be removed
    // before it is destroyed (a component adds itself in OnEnable and removes itself in
    // OnDisable). Adding a feed twice adds it once.
    void AddFeed(DrivingFeed& feed);
    void RemoveFeed(DrivingFeed& feed);

    // The input of the frame, every feed combined (neutral before the first frame).
    const DrivingInput& Current() const { return m_current; }
    // The vehicle the player drives now; absent when no PlayerDriver is enabled.
    Ref<CarController> PlayerVehicle() const;

    FrameSlot Slot() const override { return {"driving controls", FramePhase::Input, frame_rank::kDriving}; }
    void OnFrameBegin(World& world) override;

    // PlayerDriver's side: an enabled driver is attached, a disabled one detached.
    void Attach(PlayerDriver& driver);
    void Detach(PlayerDriver& driver);

private:
    DrivingInput ReadKeyboard(World& world);
    static DrivingInput ReadPad(World& world);
    PlayerDriver* CurrentDriver() const;

    std::vector<DrivingFeed*> m_feeds;
    std::vector<Ref<PlayerDriver>> m_drivers; // in the order enabled; the last one drives
    Ref<PlayerDriver> m_driving;              // the one handed the input last frame
    DrivingInput m_current;
    float m_keySteering = 0.0f; // the keyboard's ramped steering, -1 .. 1
};

} // namespace engine
