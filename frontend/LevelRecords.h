#pragma once
// What the level selection shows of each level's finished runs: the best time and one to three
// stars (progress::BestTime, progress::Stars), filled in when the menu starts. Entry j of each list
// belongs to the level at index j; a level never finished shows no time and every star dimmed,
// and a locked level (as MainMenuScript locks it) shows no stars, where its lock stands. A list
// shorter than the level list, or an entry that names nothing, leaves those levels bare.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_info.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <string>
#include <vector>

class LevelRecords : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelRecords";
    static void Describe(engine::TypeBuilder<LevelRecords>& t);

    static constexpr engine::Color kStarEarned = engine::theme::kAccent;
    // A dent in the level's green button; opaque, as an icon's overlapping strokes would show.
    static constexpr engine::Color kStarMissing = engine::Color::FromBytes(28, 96, 40);

    std::vector<engine::Ref<engine::Text>> bestTimes;
    // Objects whose first three children carry the stars' Icons (or Images), left to right.
    std::vector<engine::Ref<engine::SceneObject>> stars;

    void Start() override;

    // "Best 1:05" for 65.3 s; "" for 0 (never finished).
    static std::string FormatBest(float seconds);
};
