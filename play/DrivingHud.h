#pragma once
// The play overlay's instruments: the speedometer (a Dial and its number in km/h), the goal in
// words with the distance to it. The goal is the passenger stop until boarding starts, then the
// parking bay; the distance is measured across the ground from the coach to the goal's point. Its
// pointer (an Icon) turns to show which way the goal lies as the drawn camera looks: straight up
// the screen when the goal is dead ahead, to the right when it is off to the right.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/dial.h"
#include "engine/ui/icon.h"
#include "engine/ui/text.h"

#include <string>

class DrivingHud : public engine::Component {
public:
    static constexpr const char* kTypeName = "DrivingHud";
    static void Describe(engine::TypeBuilder<DrivingHud>& t);

    static constexpr const char* kPickUpGoal = "Pick up the passengers at the stop";
    static constexpr const char* kParkGoal = "Park at the bay";
    // While the game holds the coach for its passengers there is nothing to drive to.
    static constexpr const char* kBoardingGoal = "Passengers are getting on";
    static constexpr const char* kLeavingGoal = "Passengers are getting off";

    engine::Ref<engine::Dial> speedDial;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> goalText;
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Icon> goalPointer;

    void Update() override;

    // "12 m", whole metres; under 1000 m, then "1.2 km".
    static std::string FormatDistance(float metres);
    // Degrees clockwise on the screen from the camera's heading `cameraForward` to the way
    // `toGoal` (both across the ground, world x and z); 0 when either has no length.
    static float PointerDegrees(engine::Vec2 cameraForward, engine::Vec2 toGoal);
};
