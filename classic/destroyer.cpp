#include "classic/destroyer.h"

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"
#include "progress/scenes.h"

#include <limits>
#include <string>

namespace {

struct Band {
    int startCount; // RemBox before the first frame
    int lostAt;     // the level is lost once RemBox is at most this
};

// The band of levels 1 to 10 (index level - 1); the limit is one below the start in each, so the
// first box lost ends the level.
constexpr Band kBands[10] = {{4, 3}, {4, 3}, {3, 2}, {3, 2}, {6, 5}, {6, 5}, {6, 5}, {6, 5}, {6, 5}, {6, 5}};

} // namespace

void destroyer::Start() {
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    for (int n = 1; n <= 10; ++n) {
        if (progress::Level(store) == n) {
            RemBox = kBands[n - 1].startCount;
        }
    }
}

void destroyer::Update() {
    engine::World& world = GetWorld();
    engine::ProgressStore& store = world.Get<engine::ProgressStore>();
    for (int n = 1; n <= 10; ++n) {
        if (progress::Level(store) == n && RemBox <= kBands[n - 1].lostAt) {
            world.Scenes().LoadScene(scenes::kClassicGameOver);
        }
    }
}

void destroyer::OnCollisionEnter(engine::Collider& other) {
    if (other.Owner().Layer() != kLostLayer || !onlyOnce) {
        return;
    }
    if (RemBox > std::numeric_limits<std::int32_t>::min()) { // a count never wraps to the top
        --RemBox;
    }
    Logger().Info(std::to_string(RemBox));
    onlyOnce = false;
    GetWorld().Destroy(Owner(), kDestroyDelaySeconds);
}
