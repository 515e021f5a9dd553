#pragma once
// Names kept as the game has always had them.
//
// Watches the first touch on the screen (touch 0; no other, and no pointer) and classifies each
// finished stroke: within 30 degrees of straight up ("up swipe" in the log; watching goes on) or
// of straight down ("down swipe"; watching ends for good). The bounds -0.5 < x < 0.5 on the unit
// stroke are open; sideways strokes, taps and cancelled touches give nothing.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/LevelProperties.h"

class SwipeDetection : public engine::Component {
public:
    static constexpr const char* kTypeName = "SwipeDetection";
    static void Describe(engine::TypeBuilder<SwipeDetection>& t) {
        t.Field("CheckSwipe", &SwipeDetection::CheckSwipe);
        t.Field("levelProperties", &SwipeDetection::levelProperties);
    }

    bool CheckSwipe = false;                      // strokes are watched while true; set at start
    engine::Ref<LevelProperties> levelProperties; // found at start

    void Start() override;
    void Update() override;

    engine::Vec2 FirstPress() const { return firstPressPos; }
    engine::Vec2 SecondPress() const { return secondPressPos; }
    engine::Vec2 CurrentSwipe() const { return currentSwipe; }

private:
    void OnUpSwipe();
    void OnDownSwipe();

    engine::Vec2 firstPressPos{0.0f};  // pixels, where the last stroke began
    engine::Vec2 secondPressPos{0.0f}; // pixels, where it ended
    engine::Vec2 currentSwipe{0.0f};   // end minus start, unit length (or zero)
};
