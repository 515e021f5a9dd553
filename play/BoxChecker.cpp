#include "play/BoxChecker.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "play/level_flow.h"

void BoxChecker::OnTriggerExit(engine::Collider& other) {
    if (other.Owner().Layer() != kWatchedLayer || isChecked) {
        return;
    }
    // GameManager's LevelFail, through the flow it runs (which keeps the first end of the level).
    (void)LevelFlow::In(GetWorld()).Fail(FailReason::KnockedCone);
    isChecked = true;
}
