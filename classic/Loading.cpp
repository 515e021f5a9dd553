/*
 * Starts a routine that waits, then requests the next scene by index.
 */
#include "classic/Loading.h"

#include "engine/scene/world.h"

void Loading::Start() {
    StartRoutine(loading());
}

engine::Routine Loading::loading() {
    co_await engine::WaitForSeconds{kWaitSeconds};
    GetWorld().Scenes().LoadSceneAsync(kNextBuildIndex);
}
