#pragma once
// Names kept as the game has always had them.
//
// A receiver of tap events (began, hold, end) that does nothing with them; it only finds the
// current level's definition before its first frame. Scene wiring may call the taps; the game
// itself wires none.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/LevelProperties.h"

class InputController : public engine::Component {
public:
    static constexpr const char* kTypeName = "InputController";
    static void Describe(engine::TypeBuilder<InputController>& t) {
        t.Operation("OnTapEnd", &InputController::OnTapEnd);
    }

    void Start() override;

    // `pos` in screen pixels.
    void OnTapBegan(engine::Vec2 pos);
    void OnTapHold(engine::Vec2 pos);
    void OnTapEnd();

    LevelProperties* Level() const { return _levelProperties.Get(); }

private:
    engine::Ref<LevelProperties> _levelProperties;
};
