#pragma once
// Names kept as the game has always had them.
//
// Walks its object to the point on the ground the player points at. While the primary pointer
// button (a finger on a phone) is held, the point where the main camera's ray through the pointer
// meets the horizontal plane through the object becomes the target; the object faces it and moves
// toward it at `speed` until it arrives, never beyond it. A ray that misses the plane (above the
// horizon, or no main camera) keeps the previous target. In the window's debug view a red line
// runs from the object to its target.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class MouseMove : public engine::Component {
public:
    static constexpr const char* kTypeName = "MouseMove";
    static void Describe(engine::TypeBuilder<MouseMove>& t) {
        t.Field("speed", &MouseMove::speed);
        t.Field("targetPos", &MouseMove::targetPos);
        t.Field("isMoving", &MouseMove::isMoving);
    }

    float speed = 10.0f; // world units per second
    engine::Vec3 targetPos{0.0f};
    bool isMoving = false;

    void Start() override;
    void Update() override;

private:
    static constexpr int MOUSE = 0; // the primary pointer button

    void SetTarggetPosition();
    void MoveObject();
};
