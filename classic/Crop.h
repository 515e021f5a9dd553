#pragma once
// A crop in the field: when a collider of an object tagged "Harvester" enters its trigger, it plays
// its clip animation's default clip and goes 1 s later. Anything else passes through. Its object
// carries a ClipAnimation and a trigger collider. Names kept as the game has always had them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class Crop : public engine::Component {
public:
    static constexpr const char* kTypeName = "Crop";

    static constexpr const char* kHarvesterTag = "Harvester";
    static constexpr float kDestroyDelaySeconds = 1.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};
