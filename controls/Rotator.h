#pragma once
// Names kept as the game has always had them.
//
// Spins its object about its own axes at `speed` degrees per second of game time. Each set flag
// is a separate rotation, in the order +x, +y, +z, -x, -y, -z; a forward and a reverse flag of
// the same axis cancel.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class Rotator : public engine::Component {
public:
    static constexpr const char* kTypeName = "Rotator";
    static void Describe(engine::TypeBuilder<Rotator>& t) {
        t.Field("speed", &Rotator::speed);
        t.Field("ForwardX", &Rotator::ForwardX);
        t.Field("ForwardY", &Rotator::ForwardY);
        t.Field("ForwardZ", &Rotator::ForwardZ);
        t.Field("ReverseX", &Rotator::ReverseX);
        t.Field("ReverseY", &Rotator::ReverseY);
        t.Field("ReverseZ", &Rotator::ReverseZ);
    }

    float speed = 0.0f; // degrees per second
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

    void Update() override;
};
