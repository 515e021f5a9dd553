/*
 * Turns the tagged truck's first contact with the trigger into a completed level. Start notes the
 * clock; OnTriggerEnter measures against that time, halts the car, writes unlocks and stars, and
 * starts the routine that changes the scene. The car controller and the progress store are both
 * optional: without them their step is skipped and the scene change still follows.
 */
#include "classic/FinishLine.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/car_controller.h"
#include "progress/progress_keys.h"

#include <algorithm>

namespace {

// The truck's collider may sit on a child of the body (the cab, the deck): its body's object is the truck.
engine::SceneObject& TruckOf(engine::Collider& other) {
    if (engine::RigidBody* body = other.AttachedRigidBody()) {
        return body->Owner();
    }
    return other.Owner();
}

// Levels count from 1 and the key array from 0. A level outside the array is ignored, which lets
// the caller pass level + 1 unchecked.
void Unlock(engine::ProgressStore& store, int level) {
    if (level >= 1 && level <= static_cast<int>(progress::kLevelFlags.size())) {
        store.SetInt(progress::kLevelFlags[static_cast<std::size_t>(level - 1)], 1);
    }
}

} // namespace

void FinishLine::Start() {
    m_startedAt = GetWorld().Clock().Time();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& truck = TruckOf(other);
    if (m_finished || !(truck.CompareTag("Player") || other.Owner().CompareTag("Player"))) {
        return;
    }
    // Set before anything else, so a further collider of the same truck finds the line already
    // crossed.
    m_finished = true;
    if (auto* car = truck.GetComponent<engine::CarController>()) {
        car->canControl = false;
        car->brakeInput = 1.0f;
        car->handbrakeInput = 1.0f;
    }
    engine::World& world = GetWorld();
    if (auto* store = world.Find<engine::ProgressStore>()) {
        const int level = progress::Level(*store);
        Unlock(*store, level);
        Unlock(*store, level + 1);
        if (level >= 1 && level <= static_cast<int>(progress::kStarCounts.size())) {
            const double seconds = world.Clock().Time() - m_startedAt;
            // Both limits are inclusive: with a par of 60, 60 s gives 3 stars, 90 s gives 2 and
            // 90.1 s gives 1.
            const int stars = seconds <= parSeconds ? 3 : seconds <= 1.5 * parSeconds ? 2 : 1;
            const std::string_view key = progress::kStarCounts[static_cast<std::size_t>(level - 1)];
            const int before = store->GetInt(key);
            // A stored value outside 1 to 3 counts as no rating and is overwritten. With 2 stored,
            // a new 1 leaves 2 and a new 3 replaces it.
            store->SetInt(key, before >= 1 && before <= 3 ? std::max(before, stars) : stars);
            Logger().Info("classic level {} complete in {:.1f} s: {} stars", level, seconds, stars);
        }
    }
    StartRoutine(CompleteCor());
}

engine::Routine FinishLine::CompleteCor() {
    co_await engine::WaitForSeconds(delaySeconds);
    GetWorld().Scenes().LoadScene(completeScene);
}
