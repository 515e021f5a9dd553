/*
 * Turns an exit by a watched collider into a level fail; the flag is set even when no GameManager
 * is alive.
 */
#include "play/BoxChecker.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "play/GameManager.h"

void BoxChecker::OnTriggerExit(engine::Collider& other) {
    if (other.Owner().Layer() != kWatchedLayer || isChecked) {
        return;
    }
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->LevelFail(FailReason::KnockedCone);
    }
    isChecked = true;
}
