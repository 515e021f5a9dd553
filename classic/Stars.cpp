/*
 * Shows ratings as lit objects in one flat list, three neighbours to a level. Start darkens the
 * list; Update turns each level's rating into calls of Light, which resolves one reference. Both
 * first check the length against the same constant, so Light needs no bounds check of its own.
 */
#include "classic/Stars.h"

#include "classic/internal/list_check.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

namespace {
constexpr std::size_t kStarCount = std::size_t{Stars::kLevelCount} * Stars::kStarsPerLevel;
}

void Stars::Start() {
    if (!classic_internal::HasEntries(*this, "FilledStars", FilledStars.size(), kStarCount,
                                      m_reportedShort)) {
        return;
    }
    for (std::size_t i = 0; i < kStarCount; ++i) {
        if (engine::SceneObject* star = FilledStars[i].Get()) {
            star->SetActive(false);
        }
    }
}

void Stars::Update() {
    if (!classic_internal::HasEntries(*this, "FilledStars", FilledStars.size(), kStarCount,
                                      m_reportedShort)) {
        return;
    }
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    for (int k = 1; k <= kLevelCount; ++k) {
        // Level 1 starts at entry 0 and level 20 at 3 * 19 = 57, so the highest entry reached is
        // 57 + 2 = 59.
        const int first = kStarsPerLevel * (k - 1);
        // Read afresh for each comparison reached, as the ratings were always read.
        if (progress::StarCount(store, k) == 1) {
            Light(first);
        } else if (progress::StarCount(store, k) == 2) {
            Light(first);
            Light(first + 1);
        } else if (progress::StarCount(store, k) == 3) {
            Light(first);
            Light(first + 1);
            Light(first + 2);
        }
    }
}

// `entry` must be in 0 to 59 with the list length already checked; an empty reference is skipped.
void Stars::Light(int entry) {
    if (engine::SceneObject* star = FilledStars[static_cast<std::size_t>(entry)].Get()) {
        star->SetActive(true);
    }
}
