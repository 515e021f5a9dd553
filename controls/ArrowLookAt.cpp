/*
 * Follows the manager to its bus and parking point afresh each frame, so a changed target is
 * picked up; a missing link leaves the last heading.
 */
#include "controls/ArrowLookAt.h"

#include "engine/scene/scene_object.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"

void ArrowLookAt::Update() {
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    if (!bus || !bus->parkingPoint) {
        return;
    }
    GetTransform().LookAt(bus->parkingPoint->GetTransform().Position());
}
