/*
 * Writes a single 0 through the progress helper when it starts.
 */
#include "classic/mains.h"

#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

void mains::Start() {
    progress::SetNext(GetWorld().Get<engine::ProgressStore>(), 0);
}
