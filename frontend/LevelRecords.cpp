/*
 * Fills the level selection's best times and star rows from the saved progress, once, in Start.
 * The two lists are walked separately with the position as the level number, so they may differ in
 * length or have gaps. Without a progress store the scene's own texts and stars stay as they are.
 */
#include "frontend/LevelRecords.h"

#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/ui/icon.h"
#include "engine/ui/image.h"
#include "progress/progress_keys.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

void LevelRecords::Describe(engine::TypeBuilder<LevelRecords>& t) {
    t.Field("bestTimes", &LevelRecords::bestTimes);
    t.Field("stars", &LevelRecords::stars);
}

std::string LevelRecords::FormatBest(float seconds) {
    // The negated test also sends NaN to the empty text.
    if (!(seconds > 0.0f)) {
        return "";
    }
    // Rounded up: a best of 64.2 s is not shown as faster than it was.
    const long whole = static_cast<long>(std::ceil(seconds));
    // 64.2 has become 65 here, which gives "Best 1:05"; the seconds are padded to two digits.
    return fmt::format("Best {}:{:02}", whole / 60, whole % 60);
}

void LevelRecords::Start() {
    auto* store = GetWorld().Find<engine::ProgressStore>();
    if (!store) {
        return;
    }
    for (std::size_t j = 0; j < bestTimes.size(); ++j) {
        if (engine::Text* text = bestTimes[j].Get()) {
            text->text = FormatBest(progress::BestTime(*store, static_cast<int>(j)));
        }
    }
    const int unlocked = progress::LevelUnlocked(*store);
    for (std::size_t j = 0; j < stars.size(); ++j) {
        engine::SceneObject* row = stars[j].Get();
        if (!row) {
            continue;
        }
        const int level = static_cast<int>(j);
        // Level 0 is always playable, as the lock display leaves it.
        row->SetActive(level == 0 || progress::IsLevelButtonUnlocked(level, unlocked));
        const int earned = progress::Stars(*store, level);
        const auto& children = row->GetTransform().Children();
        for (std::size_t i = 0; i < children.size() && i < 3; ++i) {
            // With 2 stars earned, children 0 and 1 get the earned colour and child 2 the dimmed
            // one; children past the third are not touched.
            const engine::Color colour = static_cast<int>(i) < earned ? kStarEarned : kStarMissing;
            // A child with both an Icon and an Image has only its Icon coloured.
            if (auto* icon = children[i]->Owner().GetComponent<engine::Icon>()) {
                icon->color = colour;
            } else if (auto* image = children[i]->Owner().GetComponent<engine::Image>()) {
                image->color = colour;
            }
        }
    }
}
