#pragma once
// Keeps its object at the world height 60 straight over (or under) the tractor, turned like it,
// every frame, whatever the tractor's own height. Names kept as the game has always had them.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class TractorPoint : public engine::Component {
public:
    static constexpr const char* kTypeName = "TractorPoint";
    static void Describe(engine::TypeBuilder<TractorPoint>& t) { t.Field("Tractor", &TractorPoint::Tractor); }

    static constexpr float kHeight = 60.0f; // world metres

    void Update() override;

    engine::Ref<engine::SceneObject> Tractor; // none: the point stays where it is
};
