/*
 * Starts a level when its object is activated and then counts its time down. OnEnable runs
 * SpawnPlayer, which poses the bus, gives the camera its target and turns isTime on; Update adds
 * frame time until the limit is passed and then fails the level through the flow. SetStage has to
 * come first, as without a bus SpawnPlayer logs an error and returns before it starts the
 * countdown.
 */
#include "play/LevelProperties.h"

#include "engine/media/animator.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"
#include "play/level_flow.h"
#include "play/marker_colours.h"
#include "progress/progress_keys.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void LevelProperties::Describe(engine::TypeBuilder<LevelProperties>& t) {
    t.Field("playerTransform", &LevelProperties::playerTransform);
    t.Field("newPos", &LevelProperties::newPos);
    // A limit of 0 s or less is refused at load: -180 made a countdown that never ran out.
    // 0 plays (the level fails on its second frame); below it the countdown would never end.
    t.Field("timedata", &LevelProperties::timedata, engine::FieldRange::AtLeast(0.0));
    t.Field("isTime", &LevelProperties::isTime);
    t.Field("isPicked", &LevelProperties::isPicked);
    t.Field("cargoObj", &LevelProperties::cargoObj);
    t.Field("passangersEntry", &LevelProperties::passangersEntry);
    t.Operation("SpawnPlayer", &LevelProperties::SpawnPlayer);
}

// Halves round away from zero, so 9.5 gives "10", -0.4 gives "00" and -1.2 gives "-01"; the minus
// is printed apart so that two digits still follow it.
std::string LevelProperties::FormatSeconds(float seconds) {
    const long rounded = std::lround(seconds);
    char text[32];
    if (rounded < 0) {
        std::snprintf(text, sizeof text, "-%02ld", -rounded);
    } else {
        std::snprintf(text, sizeof text, "%02ld", rounded);
    }
    return text;
}

std::string LevelProperties::FormatPlain(float seconds) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, seconds);
    // to_chars writes no terminating zero, so the string is built from the range it filled.
    return std::string(text, result.ptr);
}

void LevelProperties::OnEnable() {
    SpawnPlayer();
}

void LevelProperties::SetStage(engine::Ref<BusProperties> bus, engine::Ref<engine::FollowCamera> camera) {
    m_bus = std::move(bus);
    m_camera = std::move(camera);
}

void LevelProperties::SpawnPlayer() {
    BusProperties* bus = m_bus.Get();
    if (!bus) {
        Logger().Error("LevelProperties on \"{}\": no bus has been loaded to start the level with",
                       Owner().Path());
        return;
    }
    bus->Owner().SetActive(true);
    if (playerTransform) {
        engine::Transform& bt = bus->GetTransform();
        bt.SetPosition(playerTransform->GetTransform().Position());
        bt.SetRotation(playerTransform->GetTransform().Rotation());
    }
    if (m_camera) {
        m_camera->target = bus->vehicleController;
    }
    bus->parkingPoint = newPos;
    // Read before the label is set below, since TimeLimit() uses it: with a scale of 1.5, 240 s
    // shows as "360".
    if (auto* store = GetWorld().Find<engine::ProgressStore>()) {
        m_limitScale = progress::TimeLimitScale(*store);
    }
    // The bay and the arrow take their colours themselves, as they are shown.
    if (marker_colours::Chosen(GetWorld())) {
        marker_colours::ApplyToStops(Owner());
    }
    isTime = true;
    SetLabel(FormatPlain(TimeLimit()));
}

void LevelProperties::SetLabel(const std::string& text) {
    LevelFlow::In(GetWorld()).ShowTimeLeft(text);
}

void LevelProperties::Update() {
    if (!isTime) {
        return;
    }
    // Tested before the frame's time is added, so the level fails on the frame after the limit is
    // passed; exactly 240 of 240 s still runs on.
    if (!(_starttime > TimeLimit())) {
        _starttime += GetWorld().Clock().DeltaTime();
        SetLabel(FormatSeconds(TimeLimit() - _starttime));
        return;
    }
    // Cleared first, so later frames return early and the time-out is sent once.
    isTime = false;
    LevelFlow::In(GetWorld()).Fail(FailReason::TimeUp);
}
