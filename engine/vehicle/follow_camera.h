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
// It never sits inside a building: when a static collider lies between the point it looks at and
// its place, it comes forward along that line to just short of the collider at once, and eases
// back out once the way is clear. Moving bodies (traffic, cones) do not push it.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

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
        t.Field("referenceFieldOfView", &FollowCamera::referenceFieldOfView);
        t.Field("followSharpness", &FollowCamera::followSharpness);
        t.Field("turnSharpness", &FollowCamera::turnSharpness);
        t.Field("avoidWalls", &FollowCamera::avoidWalls);
        t.Operation("Snap", &FollowCamera::Snap);
    }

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
    float referenceFieldOfView = 0.0f; // degrees (vertical) `distance` and `height` are for; 0: any
    float followSharpness = 4.0f;      // per second: how quickly the camera closes on its place
    float turnSharpness = 2.5f;        // per second: how quickly it swings round behind a turning target
    bool avoidWalls = true;            // come forward when a building is between it and the vehicle

    // The point looked at now, in the world.
    Vec3 LookPoint() const;

private:
    // Where it would be with nothing in the way, and the point it looks at.
    Vec3 Place() const;
    float Zoom() const;
    // Looks at `look`, tilted up by screenDrop.
    void Aim(Vec3 look);
    // `place` brought forward to the first static collider between `look` and it, if any.
    Vec3 Unblocked(Vec3 look, Vec3 place) const;

    Ref<CarController> m_following; // the target it last placed itself behind
    float m_yaw = 0.0f;             // degrees, the heading it follows from
    Vec3 m_place{0.0f};             // where it is easing to be, walls aside
    float m_reach = 1.0f;           // share of the way from the look point to its place, after walls
};

} // namespace engine
