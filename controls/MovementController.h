#pragma once
// Names kept as the game has always had them.
//
// Moves its object by a tap-hold input inside a small fixed box of the world: x from -0.25 to
// 0.1 and y from 1.1 to 1.6 (edges included), z untouched. A hold that starts inside the box moves
// the object by -speedModifier x pos.x along x and speedModifier x pos.y along y; every hold then
// clamps it back into the box, so each call ends with it inside. Nothing happens while
// `actionRequired` is false. Scene wiring may call the taps; the game itself wires none.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/LevelProperties.h"

class MovementController : public engine::Component {
public:
    enum class ToolOption { option1 = 0, option2 = 1 };

    static constexpr const char* kTypeName = "MovementController";
    static void Describe(engine::TypeBuilder<MovementController>& t) {
        t.Field("toolOption", &MovementController::toolOption,
                {{"option1", static_cast<int>(ToolOption::option1)},
                 {"option2", static_cast<int>(ToolOption::option2)}});
        t.Field("speedModifier", &MovementController::speedModifier);
        t.Field("actionRequired", &MovementController::actionRequired);
        t.Operation("OnTapBegain", &MovementController::OnTapBegain);
        t.Operation("OnTapEnd", &MovementController::OnTapEnd);
    }

    ToolOption toolOption = ToolOption::option1; // an editor choice; nothing reads it
    float speedModifier = -0.04f;                // world units per unit of input
    bool actionRequired = false;

    void OnEnable() override;

    void OnTapBegain();
    // `pos` as the wired input source gives it (the game wires none).
    void OnTapHold(engine::Vec2 pos);
    void OnTapEnd();

    LevelProperties* Level() const { return _levelProperties.Get(); }

private:
    engine::Ref<LevelProperties> _levelProperties;
};
