#pragma once
// The vehicle camera: follows its target vehicle from behind and above, easing after it in
// position and in heading, and looks at a point above (and, with lookAhead, ahead of) the vehicle.
// It moves its own object (put a Camera on the same object). It eases on the game clock, so it
// holds while the game is paused. When the target changes (or on its first frame) it jumps to its
// place behind the new one.
//
// With referenceFieldOfView set, `distance` and `height` are the place for a camera whose narrower
// angle of view (up a wide screen, across a tall one) is that many degrees, and the camera on the
// object, however narrowed or widened for the screen, moves out or in so that the vehicle fills the
// same share of the picture's narrower side.
//
// On a tall screen the view's height takes in much of the sky; with maxSkyShare set, the camera
// rises round the point it looks at (as far from it as before, that point as low in the picture)
// until the sky above the horizon takes no more than that share of the picture, so that the
// picture is of the road ahead. Where the sky takes less, as on a wide screen, nothing changes.
//
// Backing up, it shows what is behind: once the vehicle has been reversing for reverseDelay
// seconds it eases up and over the vehicle's rear, looking down on the ground behind it from
// reverseElevation degrees, still facing the way the vehicle faces, so that left and right on the
// screen stay the vehicle's left and right and steering keeps its sense. Driving forwards again,
// it eases back behind.
//
// It never sits inside a building, nor behind one: when a static collider lies between the vehicle
// and its place (along the line to the point it looks at, and along lines from the vehicle's sides
// and roof to points `clearance` metres about its place, so that no wall beside its line of sight
// fills half the picture), it comes forward along that line to just short of it at once, and eases
// back out once the way is clear. Moving bodies (traffic, cones, knocked lamp posts) do not push it.
// Brought forward, it widens the camera's view (up to kWidestView degrees) so that the vehicle keeps
// its size in the picture rather than filling it, and narrows it back as it eases out; whatever
// else sets the camera's field of view (the screen's fit) sets the view it comes back to.
//
// Hits shake it: with shakeMetres set, each hit the target's VehicleIncidents reports shakes the
// camera by up to shakeMetres for a hit at kShakeReferenceKmh (harder hits more, up to twice), and
// the shake dies away with a time constant of shakeSeconds of game time.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <cstdint>

namespace engine {

class CarController;

class FollowCamera final : public Component {
public:
    static constexpr const char* kTypeName = "FollowCamera";
    static void Describe(TypeBuilder<FollowCamera>& t) {
        t.Field("target", &FollowCamera::target);
        t.Field("distance", &FollowCamera::distance);
        t.Field("height", &FollowCamera::height);
        t.Field("lookHeight", &FollowCamera::lookHeight);
        t.Field("lookAhead", &FollowCamera::lookAhead);
        t.Field("screenDrop", &FollowCamera::screenDrop);
        t.Field("tallScreenDrop", &FollowCamera::tallScreenDrop);
        t.Field("referenceFieldOfView", &FollowCamera::referenceFieldOfView);
        t.Field("followSharpness", &FollowCamera::followSharpness);
        t.Field("turnSharpness", &FollowCamera::turnSharpness);
        t.Field("avoidWalls", &FollowCamera::avoidWalls);
        t.Field("clearance", &FollowCamera::clearance);
        t.Field("maxSkyShare", &FollowCamera::maxSkyShare);
        t.Field("reverseView", &FollowCamera::reverseView);
        t.Field("reverseDelay", &FollowCamera::reverseDelay);
        t.Field("reverseElevation", &FollowCamera::reverseElevation);
        t.Field("reverseLookBehind", &FollowCamera::reverseLookBehind);
        t.Field("reverseDistance", &FollowCamera::reverseDistance);
        t.Field("shakeMetres", &FollowCamera::shakeMetres);
        t.Field("shakeSeconds", &FollowCamera::shakeSeconds);
        t.Operation("Snap", &FollowCamera::Snap);
    }
    static constexpr float kShakeReferenceKmh = 30.0f;
    static constexpr float kWidestView = 75.0f; // degrees, vertical, it widens the view to

    void Update() override;
    // Jumps to the place behind the target at once.
    void Snap();

    Ref<CarController> target; // the target vehicle
    float distance = 14.0f;    // metres behind it
    float height = 5.0f;       // metres above its origin
    float lookHeight = 1.6f;   // the point looked at, metres above its origin
    float lookAhead = 0.0f;    // and metres ahead of it
    // How far below the picture's middle the point looked at shows, as a share of half the
    // picture's height (0 the middle): the camera tilts up so the vehicle sits low with the road
    // ahead above it, alike on a wide screen and a tall one.
    float screenDrop = 0.0f;
    // The drop on a screen taller than wide (an upright phone), where the coach seen from above
    // reaches further down the picture; screens between take a share of each by their aspect.
    // Below 0: screenDrop on every screen.
    float tallScreenDrop = -1.0f;
    float referenceFieldOfView = 0.0f; // degrees (vertical) `distance` and `height` are for; 0: any
    float followSharpness = 4.0f;      // per second: how quickly the camera closes on its place
    float turnSharpness = 2.5f;        // per second: how quickly it swings round behind a turning target
    bool avoidWalls = true;            // come forward when a building is between it and the vehicle
    float clearance = 1.0f;            // metres kept clear about its line of sight; 0: the line alone
    float maxSkyShare = 0.0f;          // 0 .. 1 of the picture's height; 0: as the place gives it
    bool reverseView = false;          // look down behind the vehicle while it backs up
    float reverseDelay = 0.3f;         // seconds of reversing before it does
    float reverseElevation = 58.0f;    // degrees above the ground behind the vehicle it looks from
    float reverseLookBehind = 3.0f;    // metres behind the rear axle the point it looks at is
    float reverseDistance = 1.3f;      // its distance then, as a share of its distance behind
    float shakeMetres = 0.0f;          // for a hit at kShakeReferenceKmh; 0: no shake
    float shakeSeconds = 0.35f;        // how quickly a shake dies away

    // The point looked at now, in the world.
    Vec3 LookPoint() const;
    // 0 behind the vehicle .. 1 looking down behind it as it backs up.
    float ReverseShare() const { return m_reverse; }
    // Metres the camera is shaken by now.
    float Shake() const { return m_shake; }

private:
    // Where it would be with nothing in the way (and no shake), looking at LookPoint().
    Vec3 Place() const;
    float Zoom() const;
    // Tangent of half the camera's vertical angle of view as the screen's fit sets it, before any
    // widening of its own (1 without a camera), and as it is now.
    float HalfUp() const;
    float HalfUpNow() const;
    // The view as set by others, and then widened for how far it came forward.
    void FollowView(float reach);
    float Drop() const;
    // Looks at `look`, tilted up by the screen drop.
    void Aim(Vec3 look);
    // `place` brought forward to the first static collider between the vehicle and it, if any.
    Vec3 Unblocked(Vec3 look, Vec3 place) const;
    // The share of the way from `from` to `to` that is clear of static colliders (1: all of it).
    float ClearShare(Vec3 from, Vec3 to) const;
    void FollowReversing(const CarController& car, float dt);
    void FollowHits(const CarController& car, float dt);

    Ref<CarController> m_following; // the target it last placed itself behind
    float m_yaw = 0.0f;             // degrees, the heading it follows from
    Vec3 m_place{0.0f};             // where it is easing to be, walls aside
    float m_reach = 1.0f;           // share of the way from the look point to its place, after walls
    float m_reverse = 0.0f;         // see ReverseShare
    float m_reversingFor = 0.0f;    // seconds the target has been backing up (0 once it goes forward)
    float m_shake = 0.0f;
    std::uint64_t m_seenHit = 0; // the last of the target's incidents it has shaken for
    float m_baseView = -1.0f;    // degrees: the camera's field of view as set by others; < 0: not read yet
    float m_setView = -1.0f;     // what it last set the camera's field of view to
};

} // namespace engine
