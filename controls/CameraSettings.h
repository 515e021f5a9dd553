#pragma once
// Names kept as the game has always had them.
//
// Once per scene start, widens or narrows the main camera's field of view for the screen's
// aspect: field of view x (height / width) x 0.5625. A portrait 9:16 screen keeps it; taller
// screens widen the view, wider ones narrow it. Without a main camera nothing changes (a warning).

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class CameraSettings : public engine::Component {
public:
    static constexpr const char* kTypeName = "CameraSettings";

    void Start() override;

private:
    // The aspect (width / height) the views were framed for: 9:16 portrait.
    static constexpr float refRatio = 0.5625f;
};
