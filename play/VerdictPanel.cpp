#include "play/VerdictPanel.h"

#include "engine/media/animator.h"
#include "engine/scene/scene_object.h"

namespace {

void SetActiveIfSet(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void VerdictPanel::Describe(engine::TypeBuilder<VerdictPanel>& t) {
    t.Field("leftArrow", &VerdictPanel::leftArrow);
    t.Field("rightArrow", &VerdictPanel::rightArrow);
    t.Field("rightObj", &VerdictPanel::rightObj);
    t.Field("leftObj", &VerdictPanel::leftObj);
    t.Operation("MoveArrow", &VerdictPanel::MoveArrow);
    t.Operation("EnableAllStuff", &VerdictPanel::EnableAllStuff);
}

void VerdictPanel::MoveArrow(bool right) {
    SetActiveIfSet(rightObj, false);
    SetActiveIfSet(leftObj, false);
    const engine::Ref<engine::Animator>& hidden = right ? leftArrow : rightArrow;
    const engine::Ref<engine::Animator>& shown = right ? rightArrow : leftArrow;
    if (hidden) {
        hidden->Owner().SetActive(false);
    }
    if (shown) {
        shown->Play("rightArrow2");
    }
}

void VerdictPanel::EnableAllStuff() {
    SetActiveIfSet(rightObj, true);
    SetActiveIfSet(leftObj, true);
    if (rightArrow) {
        rightArrow->Owner().SetActive(true);
    }
    if (leftArrow) {
        leftArrow->Owner().SetActive(true);
    }
}
