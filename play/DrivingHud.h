#pragma once
// The play overlay's instruments: the speedometer (a Dial and its number in km/h), the goal in
// words with the distance to it. The goal is the passenger stop until boarding starts, then the
// parking bay; the distance is measured across the ground from the coach to the goal's point.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/dial.h"
#include "engine/ui/text.h"

#include <string>

class DrivingHud : public engine::Component {
public:
    static constexpr const char* kTypeName = "DrivingHud";
    static void Describe(engine::TypeBuilder<DrivingHud>& t);

    static constexpr const char* kPickUpGoal = "Pick up the passengers at the stop";
    static constexpr const char* kParkGoal = "Park at the bay";

    engine::Ref<engine::Dial> speedDial;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> goalText;
    engine::Ref<engine::Text> distanceText;

    void Update() override;

    // "12 m", whole metres; under 1000 m, then "1.2 km".
    static std::string FormatDistance(float metres);
};
