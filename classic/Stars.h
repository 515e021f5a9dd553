#pragma once
// The star ratings of the classic levels 1 to 20. Level k owns `FilledStars` entries 3(k - 1) to
// 3(k - 1) + 2. Before its first frame every entry 0 to 59 is deactivated; every frame "FS" + k
// lights the first 1, 2 or 3 stars of level k (any other value lights none). Stars are only ever
// switched on: a rating that drops while the scene is open leaves the higher one shown until the
// scene is entered again. Between 20 and 60 store reads a frame, uncached. Names kept as the game
// has always had them.
//
// `FilledStars` must hold at least 60 entries (more are never touched); a shorter list is logged
// once and no star is switched.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

class Stars : public engine::Component {
public:
    static constexpr const char* kTypeName = "Stars";
    static void Describe(engine::TypeBuilder<Stars>& t) { t.Field("FilledStars", &Stars::FilledStars); }

    static constexpr int kLevelCount = 20;
    static constexpr int kStarsPerLevel = 3;

    void Start() override;
    void Update() override;

    std::vector<engine::Ref<engine::SceneObject>> FilledStars;

private:
    void Light(int entry);

    bool m_reportedShort = false;
};
