/*
 * Stores a positive level number during Awake; without a progress store it does nothing.
 */
#include "classic/SceneLevel.h"

#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

void SceneLevel::Awake() {
    if (level > 0) {
        if (auto* store = GetWorld().Find<engine::ProgressStore>()) {
            progress::SetLevel(*store, level);
        }
    }
}
