#pragma once
// The start-up component of the classic set: clears "Next" before its first frame, so the list
// menu opens behind its long overlay. Names kept as the game has always had them.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class mains : public engine::Component {
public:
    static constexpr const char* kTypeName = "mains";

    void Start() override;
};
