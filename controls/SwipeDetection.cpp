/*
 * Follows touch 0 through its phases: the press position is stored when the touch begins, and the
 * stroke is measured and classified only in the update that sees it end. CheckSwipe gates the
 * whole update.
 */
#include "controls/SwipeDetection.h"

#include "controls/internal/current_level.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

void SwipeDetection::Start() {
    levelProperties = engine::Ref<LevelProperties>(controls_internal::FindCurrentLevel(*this));
    CheckSwipe = true;
}

void SwipeDetection::Update() {
    if (!CheckSwipe) {
        return;
    }
    const engine::Input* input = GetWorld().Find<engine::Input>();
    if (!input || input->TouchCount() == 0) {
        return;
    }
    const engine::Touch& touch = input->GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        firstPressPos = touch.position;
    }
    if (touch.phase != engine::TouchPhase::Ended) {
        return;
    }
    secondPressPos = touch.position;
    currentSwipe = secondPressPos - firstPressPos;
    const float length = glm::length(currentSwipe);
    // A stroke of almost no length becomes zero instead of being divided by its length, and a y of
    // 0 matches neither branch below.
    currentSwipe = length > 0.00001f ? currentSwipe / length : engine::Vec2(0.0f);

    // (30, 40) normalises to (0.6, 0.8) and is rejected; (30, 60) gives about (0.45, 0.89) and
    // counts as up.
    const bool nearVertical = currentSwipe.x > -0.5f && currentSwipe.x < 0.5f;
    if (currentSwipe.y > 0.0f && nearVertical) {
        OnUpSwipe();
    } else if (currentSwipe.y < 0.0f && nearVertical) {
        OnDownSwipe();
    }
}

void SwipeDetection::OnUpSwipe() {
    Logger().Info("up swipe");
}

void SwipeDetection::OnDownSwipe() {
    Logger().Info("down swipe");
    CheckSwipe = false;
}
