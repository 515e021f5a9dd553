/*
 * Both components pass a field set in the editor on to the engine; an unset target is logged with
 * the owner's path.
 */
#include "engine/content/scene_wiring.h"

#include "engine/scene/world.h"

namespace engine {

void OpenSceneOnStart::Start() {
    GetWorld().Scenes().LoadScene(buildIndex);
}

void ObjectSwitch::SetTargetActive(bool active) {
    if (!target) {
        Logger().Error("ObjectSwitch on \"{}\": no target to {}", Owner().Path(), active ? "show" : "hide");
        return;
    }
    target->SetActive(active);
}

} // namespace engine
