/*
 * Turns its object toward the bus's look-at point and deactivates it on arrival. Only the rotation
 * changes here, so the approach itself has to come from elsewhere.
 */
#include "controls/lookAt.h"

#include "engine/scene/scene_object.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"

#include <glm/geometric.hpp>

void lookAt::Update() {
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    if (!bus || !bus->lookAtPoint) {
        return;
    }
    const engine::Vec3 point = bus->lookAtPoint->GetTransform().Position();
    GetTransform().LookAt(point);
    if (glm::distance(GetTransform().Position(), point) <= kArriveDistance) {
        Owner().SetActive(false);
    }
}
