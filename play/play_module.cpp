/*
 * Hands the game's component classes to the engine's type registry, one Add call per class, so
 * this list is the single place in the function's reach that decides which of them the registry is
 * given.
 */
#include "play/play_module.h"

#include "engine/scene/type_info.h"
#include "play/AddressAbleLoad.h"
#include "play/AttachPolly.h"
#include "play/BoxChecker.h"
#include "play/BusProperties.h"
#include "play/DrivingHud.h"
#include "play/GameManager.h"
#include "play/GamePlayUIManager.h"
#include "play/HitWord.h"
#include "play/LevelCompleteData.h"
#include "play/LevelProperties.h"
#include "play/OffMe.h"
#include "play/Parking.h"
#include "play/ParkingSensors.h"
#include "play/RoadMap.h"
#include "play/RouteGuidance.h"
#include "play/VerdictPanel.h"

// Each class is named at compile time, so a new component needs both its header among the includes
// above and its own Add line here.
void RegisterPlayComponents(engine::TypeRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<BusProperties>();
    registry.Add<GamePlayUIManager>();
    registry.Add<OffMe>();
    registry.Add<VerdictPanel>();
    registry.Add<LevelCompleteData>();
    registry.Add<LevelProperties>();
    registry.Add<AddressAbleLoad>();
    registry.Add<AttachPolly>();
    registry.Add<Parking>();
    registry.Add<BoxChecker>();
    registry.Add<DrivingHud>();
    registry.Add<RoadMap>();
    registry.Add<HitWord>();
    registry.Add<RouteGuidance>();
    registry.Add<ParkingSensors>();
}
