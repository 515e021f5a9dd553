#pragma once
// Names kept as the game has always had them.
//
// Writes "Game Analytics Complete " each time its panel opens.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class LevelCompleteData : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelCompleteData";

    void OnEnable() override;
};
