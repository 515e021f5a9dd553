/*
 * Start hides the level content and arms the flag; Update shows the chosen entry and, while the
 * flag is up, copies the marker's pose to the truck. Both return early unless ListsComplete
 * accepts the two lists, which share one index.
 */
#include "classic/TruckPlacements.h"

#include "classic/internal/list_check.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

// The && stops at the first short list, and both checks share one flag: with 12 `Levels` and 5
// `Placements`, just `Levels` is logged.
bool TruckPlacements::ListsComplete() {
    return classic_internal::HasEntries(*this, "Levels", Levels.size(), kLevelCount, m_reportedShort) &&
           classic_internal::HasEntries(*this, "Placements", Placements.size(), kLevelCount, m_reportedShort);
}

void TruckPlacements::Start() {
    once = true;
    if (!ListsComplete()) {
        return;
    }
    for (int i = 0; i < kHiddenAtStart; ++i) {
        if (engine::SceneObject* entry = Levels[static_cast<std::size_t>(i)].Get()) {
            entry->SetActive(false);
        }
    }
}

void TruckPlacements::Update() {
    if (!ListsComplete()) {
        return;
    }
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    for (int n = 1; n <= kLevelCount; ++n) {
        if (progress::Level(store) != n) {
            continue;
        }
        const auto index = static_cast<std::size_t>(n - 1);
        if (engine::SceneObject* entry = Levels[index].Get()) {
            entry->SetActive(true);
        }
        // Copying the pose on every frame would pin the truck to its marker and keep it from
        // driving off.
        if (once) {
            engine::SceneObject* truck = Truck.Get();
            engine::SceneObject* placement = Placements[index].Get();
            if (truck && placement) {
                engine::Transform& to = truck->GetTransform();
                const engine::Transform& from = placement->GetTransform();
                to.SetPosition(from.Position());
                to.SetRotation(from.Rotation());
            }
            // Lowered even when the truck or the marker is absent, so placing is not tried again.
            once = false;
        }
    }
}
