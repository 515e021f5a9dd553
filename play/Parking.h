#pragma once
// Names kept as the game has always had them.
//
// A parking bay; its first child is the bay's marker. When the bus (tag "Player") enters after
// boarding, the bus is stopped and frozen, confetti and a heavy haptic play, the passengers walk
// out and the level is completed. The guard is set at the first qualifying entry, so a second
// collider of the bus entering during the waits cannot complete the level twice. Shown, it takes the
// colour-safe markers' colour when the player chose them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class Parking : public engine::Component {
public:
    static constexpr const char* kTypeName = "Parking";

    // In colour-safe markers when the player chose them.
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsChecked() const { return isChecked; }

private:
    engine::Routine ParkCor();

    bool isChecked = false;
};
