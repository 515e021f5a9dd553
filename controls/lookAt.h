#pragma once
// Names kept as the game has always had them.
//
// On each boarding passenger, disabled as authored; boarding enables it. While enabled it keeps
// the figure facing the bus's look-at point and switches the figure off once it is within
// 0.15 units of that point.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class lookAt : public engine::Component {
public:
    static constexpr const char* kTypeName = "lookAt";
    static constexpr float kArriveDistance = 0.15f;

    void Update() override;
};
