/*
 * Start hides entries and Update later reveals one, both behind the same length check, which is
 * what makes the plain indexing valid. While "Level" matches no entry the flag stays up, so a
 * level stored late is still picked up.
 */
#include "classic/SetActive.h"

#include "classic/internal/list_check.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

void SetActive::Start() {
    once = true;
    if (!classic_internal::HasEntries(*this, "Levels", Levels.size(), kLevelCount, m_reportedShort)) {
        return;
    }
    for (int i = 0; i < kHiddenAtStart; ++i) {
        if (engine::SceneObject* entry = Levels[static_cast<std::size_t>(i)].Get()) {
            entry->SetActive(false);
        }
    }
}

void SetActive::Update() {
    if (!classic_internal::HasEntries(*this, "Levels", Levels.size(), kLevelCount, m_reportedShort)) {
        return;
    }
    engine::ProgressStore& store = GetWorld().Get<engine::ProgressStore>();
    for (int n = 1; n <= kLevelCount; ++n) {
        if (progress::Level(store) == n && once) {
            if (engine::SceneObject* entry = Levels[static_cast<std::size_t>(n - 1)].Get()) {
                entry->SetActive(true);
            }
            // Lowered outside the null test, so an empty entry uses up the single switch too.
            once = false;
        }
    }
}
