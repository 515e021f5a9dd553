/*
 * Requests a scene switch by build index from its per-frame update.
 */
#include "classic/LoadingAd.h"

#include "engine/scene/world.h"

void LoadingAd::Update() {
    GetWorld().Scenes().LoadScene(kNextBuildIndex);
}
