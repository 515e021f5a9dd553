#pragma once
// The play overlay's instruments: the speedometer (a Dial and its number in km/h), the goal in
// words with the distance to it. The goal is the passenger stop until boarding starts, then the
// parking bay. With the route guidance's way known, the words are its next turn ("Turn right in
// 40 m"), the distance is along the way to the goal, and the pointer (an Icon) shows the way to the
// way's next corner; without it, the goal's name, the distance across the ground and the way to the
// goal's point. The pointer turns as the drawn camera looks: straight up the screen when what it
// shows is dead ahead, to the right when it is off to the right. Near the bay the alignment shows
// (the metres still to go into it and the degrees the coach is turned from it), and the guidance's
// notices ("Back on the road: -10 s") show for a few seconds.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/dial.h"
#include "engine/ui/icon.h"
#include "engine/ui/text.h"

#include <string>

class RouteGuidance;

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
    engine::Ref<RouteGuidance> guidance;        // the way, when the scene has it
    engine::Ref<engine::SceneObject> alignment; // shown while parking
    engine::Ref<engine::Text> alignmentText;
    engine::Ref<engine::Text> noticeText;

    static constexpr float kNoticeSeconds = 3.0f;

    void Update() override;

    // "12 m", whole metres; under 1000 m, then "1.2 km".
    static std::string FormatDistance(float metres);
    // Degrees clockwise on the screen from the camera's heading `cameraForward` to the way
    // `toGoal` (both across the ground, world x and z); 0 when either has no length.
    static float PointerDegrees(engine::Vec2 cameraForward, engine::Vec2 toGoal);
};
