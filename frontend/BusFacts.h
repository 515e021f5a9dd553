#pragma once
// What the showroom tells of a bus, kept on the bus's own template (data/content/buses/, written by
// tools/content/buses.py): its name and seats, and how it drives as measured on the flat, by the
// same drive the buses' tests take (full throttle from rest; a minute of it for the top speed). The
// figures are measured rather than worked out from the car controller's settings: the road, the
// tyres, the engine braking and the air all take their share, and no sum of the settings gives
// what the coach does (its 90 km/h governor tops out at 88 on the flat, its pull over its mass
// gives 8.3 s to 50 km/h where it takes 8.8). A test drives every shipped bus again and holds the
// figures kept here to within the showroom's rounding of what it measures. Nothing reads them in play.

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <string>

class BusFacts : public engine::Component {
public:
    static constexpr const char* kTypeName = "BusFacts";
    static void Describe(engine::TypeBuilder<BusFacts>& t) {
        t.Field("busName", &BusFacts::busName);
        t.Field("seats", &BusFacts::seats);
        t.Field("topSpeedKmh", &BusFacts::topSpeedKmh);
        t.Field("zeroTo50Seconds", &BusFacts::zeroTo50Seconds);
    }

    std::string busName;          // as the showroom names it: "City Coach"
    int seats = 0;                // seated passengers
    float topSpeedKmh = 0.0f;     // after a minute of full throttle on the flat
    float zeroTo50Seconds = 0.0f; // full throttle from rest to 50 km/h
};
