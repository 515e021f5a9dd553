#pragma once
// Names kept as the game has always had them.
//
// Keeps the guide arrow facing the bus's parking point: the pick-up pose, then the destination.
// Shown, it takes the colour-safe markers' colour when the player chose them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class ArrowLookAt : public engine::Component {
public:
    static constexpr const char* kTypeName = "ArrowLookAt";

    void OnEnable() override;
    void Update() override;
};
