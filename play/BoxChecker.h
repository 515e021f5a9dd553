#pragma once
// Names kept as the game has always had them.
//
// A trigger volume around things the driver must not knock away (cones, barriers on layer 8):
// the first of them to leave it fails the level, once.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/play_constants.h"

class BoxChecker : public engine::Component {
public:
    static constexpr const char* kTypeName = "BoxChecker";
    static constexpr int kWatchedLayer = play::layers::kWatched;

    void OnTriggerExit(engine::Collider& other) override;

    bool IsChecked() const { return isChecked; }

private:
    bool isChecked = false;
};
