#pragma once
// A scene that leaves at once: every frame it asks for a plain switch to build index 0, until the
// switch replaces it. Names kept as the game has always had them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "progress/scenes.h"

class LoadingAd : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadingAd";
    static constexpr int kNextBuildIndex = scenes::kClassicMenuBuildIndex;

    void Update() override;
};
