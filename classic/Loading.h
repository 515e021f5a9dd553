#pragma once
// The component of a pass-through loading scene: 2 s of game time after its start it asks for
// build index 1 asynchronously. Names kept as the game has always had them.

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "progress/scenes.h"

class Loading : public engine::Component {
public:
    static constexpr const char* kTypeName = "Loading";
    static constexpr float kWaitSeconds = 2.0f;
    static constexpr int kNextBuildIndex = scenes::kClassicGameplayBuildIndex;

    void Start() override;

private:
    engine::Routine loading();
};
