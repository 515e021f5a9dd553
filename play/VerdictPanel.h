#pragma once
// Names kept as the game has always had them.
//
// A pair of left and right arrows on a panel, bound to controls and animations in the scene.

#include "engine/base/ref.h"
#include "engine/media/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class VerdictPanel : public engine::Component {
public:
    static constexpr const char* kTypeName = "VerdictPanel";
    static void Describe(engine::TypeBuilder<VerdictPanel>& t);

    engine::Ref<engine::Animator> leftArrow;
    engine::Ref<engine::Animator> rightArrow;
    engine::Ref<engine::SceneObject> rightObj;
    engine::Ref<engine::SceneObject> leftObj;

    // Leaves only the arrow on the chosen side, playing "rightArrow2" (both arrows use that state).
    void MoveArrow(bool right);
    void EnableAllStuff();
};
