/*
 * Shows a left or right choice by switching objects off and playing one arrow's animation;
 * EnableAllStuff switches everything on again. Unset references are skipped.
 */
#include "play/VerdictPanel.h"

#include "engine/media/animator.h"
#include "engine/scene/scene_object.h"

void VerdictPanel::Describe(engine::TypeBuilder<VerdictPanel>& t) {
    t.Field("leftArrow", &VerdictPanel::leftArrow);
    t.Field("rightArrow", &VerdictPanel::rightArrow);
    t.Field("rightObj", &VerdictPanel::rightObj);
    t.Field("leftObj", &VerdictPanel::leftObj);
    t.Operation("MoveArrow", &VerdictPanel::MoveArrow);
    t.Operation("EnableAllStuff", &VerdictPanel::EnableAllStuff);
}

void VerdictPanel::MoveArrow(bool right) {
    engine::SetActiveIfSet(rightObj, false);
    engine::SetActiveIfSet(leftObj, false);
    const engine::Ref<engine::Animator>& hidden = right ? leftArrow : rightArrow;
    const engine::Ref<engine::Animator>& shown = right ? rightArrow : leftArrow;
    if (hidden) {
        hidden->Owner().SetActive(false);
    }
    // MoveArrow does not activate the shown arrow itself. MoveArrow(true) switches the left one
    // off, and EnableAllStuff is what switches it on again, so call that before a later
    // MoveArrow(false).
    if (shown) {
        shown->Play("rightArrow2");
    }
}

void VerdictPanel::EnableAllStuff() {
    engine::SetActiveIfSet(rightObj, true);
    engine::SetActiveIfSet(leftObj, true);
    if (rightArrow) {
        rightArrow->Owner().SetActive(true);
    }
    if (leftArrow) {
        leftArrow->Owner().SetActive(true);
    }
}
