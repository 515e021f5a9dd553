/*
 * Redraws the driving overlay on every update and keeps no state of its own between frames. Each
 * pass reads the bus, the level and the flow's phase, settles which goal applies and whether the
 * route guidance can be used, then writes to whichever widgets are set. Two static helpers turn a
 * direction into an angle and a distance into words. Without a bus or a current level the widgets
 * keep what they last showed.
 */
#include "play/DrivingHud.h"

#include "engine/media/camera.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/RouteGuidance.h"
#include "play/level_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void DrivingHud::Describe(engine::TypeBuilder<DrivingHud>& t) {
    t.Field("speedDial", &DrivingHud::speedDial);
    t.Field("speedText", &DrivingHud::speedText);
    t.Field("goalText", &DrivingHud::goalText);
    t.Field("distanceText", &DrivingHud::distanceText);
    t.Field("goalPointer", &DrivingHud::goalPointer);
    t.Field("guidance", &DrivingHud::guidance);
    t.Field("alignment", &DrivingHud::alignment);
    t.Field("alignmentText", &DrivingHud::alignmentText);
    t.Field("noticeText", &DrivingHud::noticeText);
}

float DrivingHud::PointerDegrees(engine::Vec2 cameraForward, engine::Vec2 toGoal) {
    // A vector this short has no usable direction, so the pointer stays upright.
    if (glm::length(cameraForward) <= 1e-6f || glm::length(toGoal) <= 1e-6f) {
        return 0.0f;
    }
    // The camera's right across the ground, in the engine's left-handed world with +Y up.
    const engine::Vec2 right{cameraForward.y, -cameraForward.x};
    // The rightward part over the forward part gives -180 to 180 degrees, and neither vector needs
    // unit length. With the camera along (0, 1), a goal at (1, 0) gives 90 and one at (-1, 1)
    // gives -45.
    return glm::degrees(std::atan2(glm::dot(toGoal, right), glm::dot(toGoal, cameraForward)));
}

std::string DrivingHud::FormatDistance(float metres) {
    char text[32];
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 as well as
    // negative values.
    if (!(metres >= 0.0f)) {
        metres = 0.0f;
    }
    // The switch sits where rounding would reach 1000: 999.4 prints "999 m" and 999.5 prints "1.0
    // km".
    if (metres < 999.5f) {
        std::snprintf(text, sizeof text, "%.0f m", std::round(metres));
    } else {
        std::snprintf(text, sizeof text, "%.1f km", metres / 1000.0f);
    }
    return text;
}

void DrivingHud::Update() {
    GameManager* manager = GameManager::instance.Get();
    BusProperties* bus = manager ? manager->busModel.Get() : nullptr;
    LevelProperties* level = manager ? manager->CurrentLevel() : nullptr;
    if (!bus || !level) {
        return;
    }
    if (const engine::CarController* car = bus->vehicleController.Get()) {
        // The sign is dropped, so a negative speed shows as a positive number.
        const float kmh = std::fabs(car->CurrentSpeed());
        if (speedText) {
            char text[16];
            std::snprintf(text, sizeof text, "%.0f", kmh);
            speedText->text = text;
        }
        if (speedDial) {
            // The dial takes a share of the top speed, 45 of 90 giving 0.5; a top speed of zero
            // gives 0 instead of a division by zero.
            speedDial->value = car->maxSpeedKmh > 0.0f ? kmh / car->maxSpeedKmh : 0.0f;
        }
    }
    // The goal test below uses >= Boarding, so it depends on the order in which LevelPhase
    // declares its values.
    const LevelPhase phase = LevelFlow::In(GetWorld()).Phase();
    // Past the stop, the goal is the bay; while the game holds the coach there is nothing to drive
    // to, and a failed level keeps the words it had.
    const bool toBay = phase == LevelPhase::Failed ? level->isPicked : phase >= LevelPhase::Boarding;
    const bool held =
        phase == LevelPhase::Boarding || phase == LevelPhase::Alighting || phase == LevelPhase::Completed;
    const engine::SceneObject* goal = toBay ? level->cargoObj.Get() : level->newPos.Get();
    const engine::Vec3 gap =
        goal ? goal->GetTransform().Position() - bus->GetTransform().Position() : engine::Vec3(0.0f);
    // Height is left out: a gap of 30, 5, 40 reads as 50 metres.
    const float metres = std::sqrt(gap.x * gap.x + gap.z * gap.z);
    // The way, while the guidance knows one and there is something to drive to.
    const RouteGuidance* way = guidance.Get();
    const bool guided = way && way->Current().planned && !held && phase != LevelPhase::Failed;
    if (goalText && phase != LevelPhase::Failed) {
        if (held) {
            goalText->text = phase == LevelPhase::Boarding ? kBoardingGoal : kLeavingGoal;
        } else if (guided) {
            goalText->text = way->Banner();
        } else {
            goalText->text = toBay ? kParkGoal : kPickUpGoal;
        }
    }
    if (distanceText) {
        if (guided) {
            // Parking, the metres still to go into the bay, as the alignment has them.
            const RouteGuidance::Advice& advice = way->Current();
            // A parkMetres of -0.5 counts as 0, so the text does not go below zero.
            const float left = advice.parking ? std::max(advice.parkMetres, 0.0f) : advice.goalMetres;
            distanceText->text = FormatDistance(left) + (toBay ? " to the bay" : " to the stop");
        } else {
            distanceText->text = goal && !held ? FormatDistance(metres) : std::string();
        }
    }
    if (goalPointer) {
        // With no drawn camera the bus's own heading stands in for it.
        const engine::Camera* camera = engine::Camera::Drawn(GetWorld());
        const engine::Vec3 ahead =
            camera ? camera->Owner().GetTransform().Forward() : bus->GetTransform().Forward();
        // The direction runs from the bus, while the heading it is compared with is the camera's.
        const engine::Vec3 toward = guided ? way->Current().pointAt - bus->GetTransform().Position() : gap;
        goalPointer->angle = PointerDegrees({ahead.x, ahead.z}, {toward.x, toward.z});
    }
    const bool parking = way && way->Current().parking && phase == LevelPhase::DrivingToBay;
    // Compared first, so SetActive is called only when the state changes.
    if (alignment && alignment->ActiveSelf() != parking) {
        alignment->SetActive(parking);
    }
    if (alignmentText && parking) {
        alignmentText->text =
            RouteGuidance::AlignmentText(way->Current().parkMetres, way->Current().parkDegrees);
    }
    if (noticeText) {
        // The text empties itself once the notice reaches kNoticeSeconds.
        noticeText->text = way && way->NoticeAge() < kNoticeSeconds ? way->Notice() : std::string();
    }
}
