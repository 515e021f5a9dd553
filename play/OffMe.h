#pragma once
// Names kept as the game has always had them.
//
// Switches its own object off `_time` game seconds after each activation, unless `isAutoOff` is
// set; OffIt switches it off at once.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

class OffMe : public engine::Component {
public:
    static constexpr const char* kTypeName = "OffMe";
    static void Describe(engine::TypeBuilder<OffMe>& t);

    bool isAutoOff = false; // true: stays on until OffIt
    float _time = 4.0f;     // seconds of game time

    void OnEnable() override;
    void OffIt();

private:
    engine::Routine OffCor();
};
