/*
 * Adds the classic component types to a registry that the caller owns, one Add per type. Add is
 * given nothing but the type, so its details come from the class itself: SetActive carries a
 * static kTypeName and a Describe that binds its list, while mains has just the name. A new
 * classic component needs its header included here and its own Add line below.
 */
#include "classic/classic_module.h"

#include "classic/ClassicPause.h"
#include "classic/Crop.h"
#include "classic/FinishLine.h"
#include "classic/GameOver.h"
#include "classic/Levels.h"
#include "classic/Loading.h"
#include "classic/LoadingAd.h"
#include "classic/MainMenu.h"
#include "classic/MenuManager.h"
#include "classic/SceneLevel.h"
#include "classic/SetActive.h"
#include "classic/Stars.h"
#include "classic/TractorPoint.h"
#include "classic/TruckPlacements.h"
#include "classic/destroyer.h"
#include "classic/levelcomp.h"
#include "classic/mains.h"
#include "engine/scene/type_info.h"

void RegisterClassicComponents(engine::TypeRegistry& registry) {
    registry.Add<MenuManager>();
    registry.Add<Loading>();
    registry.Add<LoadingAd>();
    registry.Add<mains>();
    registry.Add<MainMenu>();
    registry.Add<Levels>();
    registry.Add<GameOver>();
    registry.Add<levelcomp>();
    registry.Add<SetActive>();
    registry.Add<TruckPlacements>();
    registry.Add<TractorPoint>();
    registry.Add<destroyer>();
    registry.Add<Crop>();
    registry.Add<Stars>();
    // The classic levels as they are driven: the line that completes one, the pause, the scene's level.
    registry.Add<FinishLine>();
    registry.Add<ClassicPause>();
    registry.Add<SceneLevel>();
}
