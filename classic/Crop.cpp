/*
 * Tells a harvester from anything else by the tag on the touching collider's own object, then
 * plays the clip and schedules this object's removal.
 */
#include "classic/Crop.h"

#include "engine/media/clip_animation.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

void Crop::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(kHarvesterTag)) {
        return;
    }
    if (auto* clip = GetComponent<engine::ClipAnimation>()) {
        clip->Play();
    } else {
        Logger().Warning("Crop on \"{}\": no ClipAnimation to play", Owner().Path());
    }
    // Stands outside the branch, so a crop without a clip goes too.
    GetWorld().Destroy(Owner(), kDestroyDelaySeconds);
}
