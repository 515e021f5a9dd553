#pragma once
// Switches on the chosen classic level's content, as SetActive does, and puts the truck at the
// level's start marker. Before its first frame it deactivates `Levels` entries 0 to 14. Every frame
// on which "Level" holds n in 1 to 20 it activates entry n - 1 again, and on the first such frame it
// sets the truck's world position, then its world rotation, to those of `Placements` entry n - 1;
// later frames leave the truck alone. "Level" is read 20 times a frame, uncached. Names kept as
// the game has always had them.
//
// `Levels` and `Placements` must hold at least 20 entries; a shorter list is logged once and
// nothing is switched or moved.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

class TruckPlacements : public engine::Component {
public:
    static constexpr const char* kTypeName = "TruckPlacements";
    static void Describe(engine::TypeBuilder<TruckPlacements>& t) {
        t.Field("Levels", &TruckPlacements::Levels);
        t.Field("Placements", &TruckPlacements::Placements);
        t.Field("Truck", &TruckPlacements::Truck);
    }

    static constexpr int kLevelCount = 20;
    static constexpr int kHiddenAtStart = 15;

    void Start() override;
    void Update() override;

    std::vector<engine::Ref<engine::SceneObject>> Levels;     // entry n - 1: content of level n
    std::vector<engine::Ref<engine::SceneObject>> Placements; // entry n - 1: the truck's start of level n
    engine::Ref<engine::SceneObject> Truck;

private:
    bool ListsComplete();

    bool once = true; // until the truck is placed
    bool m_reportedShort = false;
};
