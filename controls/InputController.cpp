#include "controls/InputController.h"

#include "controls/internal/current_level.h"
#include "engine/scene/scene_object.h"

void InputController::Start() {
    // The LevelProperties on the current level's object, which is the level entry itself.
    LevelProperties* entry = controls_internal::FindCurrentLevel(*this);
    _levelProperties =
        engine::Ref<LevelProperties>(entry ? entry->Owner().GetComponent<LevelProperties>() : nullptr);
}

void InputController::OnTapBegan(engine::Vec2) {}

void InputController::OnTapHold(engine::Vec2) {}

void InputController::OnTapEnd() {}
