#pragma once
// Names kept as the game has always had them.
//
// The haptic button: on the scene object of a button, it makes every click of that button play
// the haptics service's medium-impact preset, besides whatever else the button does. The listener
// is added once, before the first frame, and never removed; an object without a button gets none.
// No game setting switches the haptic off.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/button.h"

class DOVibration : public engine::Component {
public:
    static constexpr const char* kTypeName = "DOVibration";
    static void Describe(engine::TypeBuilder<DOVibration>& t);

    void Start() override;
    // Plays the medium-impact preset once.
    void myMethod();

private:
    engine::Ref<engine::Button> btn;
};
