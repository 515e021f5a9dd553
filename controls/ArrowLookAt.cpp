/*
 * Turns the arrow toward the parking point of the game manager's bus, looked up anew each frame so
 * that a replaced bus or point is followed.
 */
#include "controls/ArrowLookAt.h"

#include "engine/scene/scene_object.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/marker_colours.h"

void ArrowLookAt::OnEnable() {
    if (marker_colours::Chosen(GetWorld())) {
        marker_colours::Recolour(Owner(), marker_colours::kArrow);
    }
}

void ArrowLookAt::Update() {
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    // Until all three exist, the arrow keeps its last rotation.
    if (!bus || !bus->parkingPoint) {
        return;
    }
    GetTransform().LookAt(bus->parkingPoint->GetTransform().Position());
}
