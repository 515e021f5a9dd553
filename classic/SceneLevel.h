#pragma once
// Says which classic level a level scene is. The level grid and the game-over screen lead to the
// level scenes "vesk3" ... "vesk13" by name, while the content switches choose what to show from
// "Level": so each of those scenes stores its own level number under "Level" as it loads (before
// any component's first frame), and the level grid's slot 5 plays level 5, whatever was played
// before it.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class SceneLevel : public engine::Component {
public:
    static constexpr const char* kTypeName = "SceneLevel";
    static void Describe(engine::TypeBuilder<SceneLevel>& t) { t.Field("level", &SceneLevel::level); }

    void Awake() override;

    int level = 0; // 1-based; 0 stores nothing
};
