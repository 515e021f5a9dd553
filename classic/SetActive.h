#pragma once
// Switches on the chosen classic level's content. Before its first frame it deactivates `Levels`
// entries 0 to 14 (entries 15 to 19 keep the scene's state); then on the first frame on which
// "Level" holds n in 1 to 20 it activates entry n - 1, once. "Level" is read 20 times a frame,
// uncached, as the level set was built. Names kept as the game has always had them.
//
// `Levels` must hold at least 20 entries; a shorter list is logged once and nothing is switched.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

class SetActive : public engine::Component {
public:
    static constexpr const char* kTypeName = "SetActive";
    static void Describe(engine::TypeBuilder<SetActive>& t) { t.Field("Levels", &SetActive::Levels); }

    static constexpr int kLevelCount = 20;    // levels with content
    static constexpr int kHiddenAtStart = 15; // entries 0 to 14

    void Start() override;
    void Update() override;

    std::vector<engine::Ref<engine::SceneObject>> Levels; // entry n - 1: content of level n

private:
    bool once = true; // until the chosen level is switched on
    bool m_reportedShort = false;
};
