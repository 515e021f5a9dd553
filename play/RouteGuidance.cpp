#include "play/RouteGuidance.h"

#include "engine/input/input.h"
#include "engine/media/shape.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "engine/vehicle/car_controller.h"
#include "play/BusProperties.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/Parking.h"
#include "play/coach_footprint.h"
#include "play/internal/walk_below.h"
#include "play/marker_colours.h"
#include "play/road_networks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

// Section index: fields; the flow and the legs; planning and following the way; what it says; the
// marks on the ground; back on the road.

namespace {

using engine::Vec2;
using engine::Vec3;

// The level's own route, which the plan keeps to where it is as short as another.
constexpr const char* kLevelRouteName = "Route";
// A bay of the district is the level's when its mouth and heading are this near the level's bay.
constexpr float kSameBayMetres = 0.5f;
constexpr float kSameBayDegrees = 2.0f;
// Driving against the way this fast, this far turned from it, is going the wrong way.
constexpr float kWrongWayKmh = 2.0f;
constexpr float kWrongWayDegrees = 110.0f;
// Within this of the place to back from, the coach is there: the word is to reverse, the chevrons
// show the way back, and backing begins once it moves backwards.
constexpr float kBackFromMetres = 6.0f;
constexpr float kBackingKmh = -0.5f;
// In a car park the way is a line across open ground, not a lane: the coach may stray this many
// times farther from it before it is off it.
constexpr float kYardSlack = 2.0f;
// The rear axle this far from the way backed along is off it.
constexpr float kOffBackingMetres = 8.0f;
// How far along the way, behind and ahead of the coach's last place, it looks for its new one: a
// frame moves a coach a metre or two.
constexpr float kTrackBehind = 10.0f;
constexpr float kTrackAhead = 40.0f;
// From the rear axle: the first chevron behind the coach's rear.
constexpr float kBackingMarkFrom = 3.0f;
// The beacon stands behind the bay's back, clear of the coach and the cones.
constexpr float kBeaconBehindMetres = 2.5f;
// The ghost footprint: its fill, its edges' width, and how far it floats above the ground.
constexpr float kGhostEdge = 0.15f;
constexpr float kGhostHeight = 0.02f;
// The HUD's arrow aims this far along the way past a corner's middle.
constexpr float kPointPastCorner = 10.0f;
// A cue's distance in words: to the ten metres from this far, to the metre nearer, and "now" at it.
constexpr float kNearMetres = 50.0f;
constexpr float kNowMetres = 5.0f;
// "Back on the road" puts the coach this far above the road, to settle on its springs.
constexpr float kDropMetres = 0.05f;

Vec2 Ground(Vec3 v) {
    return {v.x, v.z};
}

Vec2 Flat(Vec3 v) {
    const Vec2 g{v.x, v.z};
    return glm::dot(g, g) > 1e-10f ? glm::normalize(g) : Vec2(0.0f, 1.0f);
}

Vec3 OnGround(Vec2 p, float y = 0.0f) {
    return {p.x, y, p.y};
}

Vec2 HeadingVector(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), std::cos(r)};
}

float Degrees(Vec2 a, Vec2 b) {
    return std::fabs(engine::TurnDegrees(a, b));
}

} // namespace

void RouteGuidance::Describe(engine::TypeBuilder<RouteGuidance>& t) {
    t.Field("district", &RouteGuidance::district);
    t.Field("marks", &RouteGuidance::marks);
    t.Field("beacon", &RouteGuidance::beacon);
    t.Field("bayLines", &RouteGuidance::bayLines);
    t.Field("ghost", &RouteGuidance::ghost);
    t.Field("markSpacing", &RouteGuidance::markSpacing, engine::FieldRange::Positive());
    t.Field("aheadMetres", &RouteGuidance::aheadMetres, engine::FieldRange::Positive());
    t.Field("markFrom", &RouteGuidance::markFrom);
    t.Field("offRouteMetres", &RouteGuidance::offRouteMetres, engine::FieldRange::Positive());
    t.Field("offRouteSeconds", &RouteGuidance::offRouteSeconds);
    t.Field("parkingMetres", &RouteGuidance::parkingMetres);
    t.Field("backMetres", &RouteGuidance::backMetres);
    t.Field("backSeconds", &RouteGuidance::backSeconds);
    t.Operation("BackOnTheRoad", &RouteGuidance::BackOnTheRoad);
}

// -------------------------------------------------------------------------------------------------
// The flow and the legs.

void RouteGuidance::OnEnable() {
    HideAll();
    // Colour-safe markers: the way painted as the arrow is, the bay's marks as the bay is.
    if (marker_colours::Chosen(GetWorld())) {
        for (const engine::Ref<engine::SceneObject>& mark : marks) {
            if (engine::SceneObject* m = mark.Get()) {
                marker_colours::Recolour(*m, marker_colours::kArrow);
            }
        }
        for (engine::SceneObject* o : {beacon.Get(), bayLines.Get(), ghost.Get()}) {
            if (o) {
                marker_colours::Recolour(*o, marker_colours::kBay);
            }
        }
    }
    LevelFlow& flow = LevelFlow::In(GetWorld());
    m_listening = flow.Listen([this](const LevelEvent& event) { OnFlow(event); });
    // Enabled after the level began: take up the leg the flow is on.
    if (flow.Phase() == LevelPhase::DrivingToStop) {
        BeginLeg(Goal::Stop);
    } else if (flow.Phase() == LevelPhase::DrivingToBay) {
        BeginLeg(Goal::Bay);
    }
}

void RouteGuidance::OnDisable() {
    m_listening.Reset();
    HideAll();
}

void RouteGuidance::OnFlow(const LevelEvent& event) {
    if (event.kind != LevelEvent::Kind::PhaseChanged) {
        return;
    }
    if (event.phase == LevelPhase::DrivingToStop) {
        m_replans = 0;
        BeginLeg(Goal::Stop);
    } else if (event.phase == LevelPhase::DrivingToBay) {
        BeginLeg(Goal::Bay);
    } else {
        m_goal = Goal::None;
        m_path = engine::RoutePath();
        m_advice = Advice();
        HideAll();
    }
}

BusProperties* RouteGuidance::Bus() const {
    GameManager* manager = GameManager::instance.Get();
    return manager ? manager->busModel.Get() : nullptr;
}

LevelProperties* RouteGuidance::Level() const {
    GameManager* manager = GameManager::instance.Get();
    return manager ? manager->CurrentLevel() : nullptr;
}

const DistrictRoads* RouteGuidance::Roads() const {
    const RoadNetworks* networks = GetWorld().Find<RoadNetworks>();
    return networks ? networks->Find(district) : nullptr;
}

void RouteGuidance::BeginLeg(Goal goal) {
    m_goal = goal;
    m_routeGoal.reset();
    m_path = engine::RoutePath();
    m_advice = Advice();
    m_advice.goal = goal;
    m_backing = false;
    m_offSince = -1.0f;
    m_planDue = false;
    HideAll();
    LevelProperties* level = Level();
    BusProperties* bus = Bus();
    if (!level || !bus) {
        return;
    }
    // The coach's footprint, from its solid colliders, in its own frame.
    const CoachFootprint footprint = CoachFootprint::Of(bus->Owner());
    m_footprintCentre = footprint.centre;
    m_footprintSize = footprint.size;
    // The level's own route, as the plan's tie-breaker.
    m_preferred.clear();
    play::WalkBelow(level->Owner(), [&](engine::SceneObject& object) {
        if (m_preferred.empty() && object.Name() == kLevelRouteName) {
            for (engine::Transform* point : object.GetTransform().Children()) {
                m_preferred.push_back(Ground(point->Position()));
            }
        }
    });
    if (goal == Goal::Stop) {
        if (const engine::SceneObject* pickUp = level->newPos.Get()) {
            m_routeGoal = engine::RouteGoal::Kerb(Ground(pickUp->GetTransform().Position()),
                                                  Flat(pickUp->GetTransform().Forward()));
        }
    } else {
        const Parking* parking = nullptr;
        play::WalkBelow(level->Owner(), [&](engine::SceneObject& object) {
            if (!parking) {
                parking = object.GetComponent<Parking>();
            }
        });
        if (parking) {
            const engine::Transform& t = parking->GetTransform();
            m_bayCentre = Ground(t.Position());
            m_bayInto = Flat(t.Forward());
            const Vec2 mouth = m_bayCentre - m_bayInto * (kBayLength * 0.5f);
            m_bayBackwards = false;
            m_routeGoal = engine::RouteGoal::Bay(mouth, m_bayInto);
            // How the bay is entered is the district's word on it.
            if (const DistrictRoads* roads = Roads()) {
                for (const DistrictBay& bay : roads->bays) {
                    if (glm::distance(bay.mouth, mouth) < kSameBayMetres &&
                        Degrees(HeadingVector(bay.headingDegrees), m_bayInto) < kSameBayDegrees &&
                        bay.backwards) {
                        m_bayBackwards = true;
                        m_routeGoal =
                            engine::RouteGoal::BayBackwards(mouth, m_bayInto, bay.laneFrom, bay.laneTo);
                    }
                }
            }
            PlaceGhost();
        }
    }
    // The level places the coach at its start as it is activated, after the flow has said it began.
    m_planDue = true;
}

// -------------------------------------------------------------------------------------------------
// Planning and following the way.

bool RouteGuidance::CoachPose(Vec2& position, Vec2& heading, Vec2& rearAxle) const {
    BusProperties* bus = Bus();
    if (!bus) {
        return false;
    }
    const engine::Transform& t = bus->GetTransform();
    position = Ground(t.Position());
    heading = Flat(t.Forward());
    rearAxle = position;
    if (const engine::CarController* car = bus->vehicleController.Get()) {
        rearAxle = position + heading * (car->wheelbaseOffset - 0.5f * car->wheelbase);
    }
    return true;
}

void RouteGuidance::Plan(bool again) {
    const DistrictRoads* roads = Roads();
    Vec2 position, heading, rear;
    if (!roads || !m_routeGoal || !CoachPose(position, heading, rear)) {
        m_path = engine::RoutePath();
        return;
    }
    const std::optional<engine::PlannedRoute> route =
        engine::PlanRoute(roads->roads, {position, heading}, *m_routeGoal, m_preferred);
    m_offSince = -1.0f;
    m_backing = false;
    if (!route) {
        if (!m_path.IsEmpty()) {
            Logger().Info("guidance: no way from ({:.1f}, {:.1f}) to the {}", position.x, position.y,
                          m_goal == Goal::Stop ? "stop" : "bay");
        }
        m_path = engine::RoutePath();
        return;
    }
    m_path = route->path;
    const float first = m_path.IsReversingAt(0.0f) ? 0.0f : std::min(m_path.ReverseMetres(), kTrackAhead);
    m_progress = m_path.Locate(position, 0.0f, first).metres;
    if (again) {
        ++m_replans;
        Logger().Info("guidance: a new way to the {}, {:.0f} m", m_goal == Goal::Stop ? "stop" : "bay",
                      m_path.Length() - m_progress);
    }
}

void RouteGuidance::Track() {
    Vec2 position, heading, rear;
    if (m_path.IsEmpty() || !CoachPose(position, heading, rear)) {
        return;
    }
    const BusProperties* bus = Bus();
    const engine::CarController* car = bus ? bus->vehicleController.Get() : nullptr;
    const float kmh = car ? car->CurrentSpeed() : 0.0f;
    const float backFrom = m_path.ReverseMetres();
    engine::RoutePath::Fix fix;
    if (!m_backing) {
        fix = m_path.Locate(position, std::max(0.0f, m_progress - kTrackBehind),
                            std::min(m_progress + kTrackAhead, backFrom));
        m_progress = fix.metres;
        if (m_path.ReverseFrom() >= 0 && m_progress >= backFrom - kBackFromMetres && kmh < kBackingKmh) {
            m_backing = true;
        }
    }
    if (m_backing) {
        fix = m_path.Locate(rear, std::max(backFrom, m_progress - kTrackBehind),
                            std::min(m_progress + kTrackAhead, m_path.Length()));
        m_progress = std::max(fix.metres, backFrom);
    }
    const Vec3 centre = bus->GetTransform().TransformPoint({m_footprintCentre.x, 0.0f, m_footprintCentre.y});
    const bool nearBay = m_goal == Goal::Bay && glm::distance(Ground(centre), m_bayCentre) < parkingMetres;
    bool off = false;
    if (m_backing) {
        off = fix.distance > kOffBackingMetres && !nearBay;
    } else if (!nearBay) {
        const bool wrongWay = kmh > kWrongWayKmh && Degrees(heading, fix.direction) > kWrongWayDegrees;
        const DistrictRoads* roads = Roads();
        const bool inYard = roads && roads->roads.YardAt(position) >= 0;
        off = fix.distance > offRouteMetres * (inYard ? kYardSlack : 1.0f) || wrongWay;
    }
    const float now = static_cast<float>(GetWorld().Clock().Time());
    if (!off) {
        m_offSince = -1.0f;
    } else if (m_offSince < 0.0f) {
        m_offSince = now;
    } else if (now - m_offSince >= offRouteSeconds) {
        Plan(true);
    }
}

// -------------------------------------------------------------------------------------------------
// What it says.

void RouteGuidance::Advise() {
    Advice advice;
    advice.goal = m_goal;
    BusProperties* bus = Bus();
    if (m_goal == Goal::None || !bus) {
        m_advice = advice;
        return;
    }
    const engine::Transform& t = bus->GetTransform();
    if (m_goal == Goal::Bay) {
        const Vec2 centre = Ground(t.TransformPoint({m_footprintCentre.x, 0.0f, m_footprintCentre.y}));
        const Vec2 facing = m_bayBackwards ? -m_bayInto : m_bayInto;
        advice.parkMetres = glm::dot(m_bayCentre - centre, m_bayInto);
        advice.parkDegrees = Degrees(Flat(t.Forward()), facing);
        advice.parking = glm::distance(centre, m_bayCentre) < parkingMetres;
    }
    if (!m_path.IsEmpty()) {
        advice.planned = true;
        advice.reversing = m_backing;
        advice.goalMetres = std::max(0.0f, m_path.Length() - m_progress);
        // The arrow: along the way to its next corner, and round it (a point a little past the
        // corner's middle, so that near the turn it shows which way it goes); the goal once no
        // corner is left.
        const engine::RouteCue* next = m_path.NextCue(m_progress);
        advice.pointAt =
            next && !engine::IsGoalCue(next->kind)
                ? OnGround(m_path.PointAt(std::min(next->metres + kPointPastCorner, m_path.Length())))
                : OnGround(next ? next->at : m_path.Points().back());
        if (m_backing) {
            advice.pointAt = OnGround(m_bayCentre);
        }
        if (next) {
            advice.cue = *next;
            advice.cueMetres = std::max(0.0f, next->metres - m_progress);
            // At the place to back from: the word is to stop there and reverse.
            if (next->kind == engine::RouteCueKind::StopPastBay && advice.cueMetres < kBackFromMetres) {
                advice.cueMetres = 0.0f;
            }
        }
    }
    m_advice = advice;
}

std::string RouteGuidance::CueText(const engine::RouteCue& cue, float metres) {
    // Far off, to the ten metres; near, to the metre; at it, now.
    char distance[32];
    const float shown = metres >= kNearMetres ? std::round(metres / 10.0f) * 10.0f : std::round(metres);
    std::snprintf(distance, sizeof distance, "in %.0f m", shown);
    const bool now = metres < kNowMetres;
    const std::string when = now ? std::string("now") : std::string(distance);
    char text[96];
    switch (cue.kind) {
    case engine::RouteCueKind::TurnLeft:
        return "Turn left " + when;
    case engine::RouteCueKind::TurnRight:
        return "Turn right " + when;
    case engine::RouteCueKind::TurnRound:
        return "Turn round at the end of the road " + when;
    case engine::RouteCueKind::Roundabout: {
        static const char* ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
        const int exit = std::clamp(cue.exit, 1, 6);
        std::snprintf(text, sizeof text, "At the roundabout take the %s exit", ordinals[exit - 1]);
        return now ? std::string(text) : std::string(text) + " " + distance;
    }
    case engine::RouteCueKind::YardOnLeft:
        return now ? "Turn left into the car park" : std::string("The car park is on the left ") + distance;
    case engine::RouteCueKind::YardOnRight:
        return now ? "Turn right into the car park" : std::string("The car park is on the right ") + distance;
    case engine::RouteCueKind::StopOnRight:
        return now ? "The stop is on the right" : std::string("The stop is on the right ") + distance;
    case engine::RouteCueKind::BayAhead:
        return now ? "Drive into the bay" : std::string("The bay is ahead ") + distance;
    case engine::RouteCueKind::StopPastBay:
        return now ? "Stop, then reverse into the bay"
                   : std::string("Drive past the bay and stop ") + distance;
    case engine::RouteCueKind::ReverseIntoBay:
        return "Reverse into the bay";
    }
    return std::string();
}

std::string RouteGuidance::AlignmentText(float metres, float degrees) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f m \xc2\xb7 %.0f\xc2\xb0", metres, std::round(degrees));
    return text;
}

std::string RouteGuidance::Banner() const {
    if (!m_advice.planned || !m_advice.cue) {
        return std::string();
    }
    // Once stopped past a bay backed into, or backing, the word is to reverse.
    if (m_advice.reversing) {
        return CueText({engine::RouteCueKind::ReverseIntoBay}, 0.0f);
    }
    if (m_advice.parking && m_advice.cue->kind == engine::RouteCueKind::BayAhead) {
        return CueText(*m_advice.cue, 0.0f);
    }
    return CueText(*m_advice.cue, m_advice.cueMetres);
}

float RouteGuidance::NoticeAge() const {
    return m_noticeAt < 0.0 ? 1e9f : static_cast<float>(GetWorld().Clock().Time() - m_noticeAt);
}

// -------------------------------------------------------------------------------------------------
// The marks on the ground.

void RouteGuidance::HideAll() {
    for (const engine::Ref<engine::SceneObject>& mark : marks) {
        if (mark && mark->ActiveSelf()) {
            mark->SetActive(false);
        }
    }
    for (engine::SceneObject* o : {beacon.Get(), bayLines.Get(), ghost.Get()}) {
        if (o && o->ActiveSelf()) {
            o->SetActive(false);
        }
    }
}

void RouteGuidance::PlaceGhost() {
    const Vec2 facing = m_bayBackwards ? -m_bayInto : m_bayInto;
    const auto place = [](engine::SceneObject* o, Vec2 at, Vec2 forward) {
        if (!o) {
            return;
        }
        o->GetTransform().SetPositionAndRotation(OnGround(at), engine::math::LookRotation(OnGround(forward)));
        o->SetActive(true);
    };
    place(bayLines.Get(), m_bayCentre, m_bayInto);
    place(beacon.Get(), m_bayCentre + m_bayInto * (kBayLength * 0.5f + kBeaconBehindMetres), m_bayInto);
    place(ghost.Get(), m_bayCentre, facing);
    if (engine::SceneObject* g = ghost.Get()) {
        // Its fill, its four edges and a bar across its front, at the coach's size.
        const std::vector<engine::Shape*> shapes = g->GetComponents<engine::Shape>();
        const float w = m_footprintSize.x;
        const float l = m_footprintSize.y;
        const Vec3 sizes[] = {{w, 0.01f, l},           {kGhostEdge, 0.012f, l},
                              {kGhostEdge, 0.012f, l}, {w, 0.012f, kGhostEdge},
                              {w, 0.012f, kGhostEdge}, {w * 0.6f, 0.014f, kGhostEdge * 3.0f}};
        const Vec3 offsets[] = {{0.0f, kGhostHeight, 0.0f},     {-w * 0.5f, kGhostHeight, 0.0f},
                                {w * 0.5f, kGhostHeight, 0.0f}, {0.0f, kGhostHeight, -l * 0.5f},
                                {0.0f, kGhostHeight, l * 0.5f}, {0.0f, kGhostHeight, l * 0.5f - 1.0f}};
        for (std::size_t i = 0; i < shapes.size() && i < std::size(sizes); ++i) {
            shapes[i]->size = sizes[i];
            shapes[i]->offset = offsets[i];
        }
    }
}

void RouteGuidance::ShowMarks() {
    std::size_t shown = 0;
    if (m_goal != Goal::None && !m_path.IsEmpty()) {
        const float backFrom = m_path.ReverseMetres();
        const bool showBacking =
            m_path.ReverseFrom() >= 0 && (m_backing || m_progress >= backFrom - kBackFromMetres);
        float from = m_backing ? m_progress + kBackingMarkFrom : m_progress + markFrom;
        float to = m_backing ? m_path.Length() : std::min(m_progress + aheadMetres, backFrom);
        if (showBacking && !m_backing) {
            from = backFrom + kBackingMarkFrom;
            to = m_path.Length();
        }
        // On a grid of the way's own metres, so that the chevrons stay put as the coach drives over them.
        const int first = static_cast<int>(std::ceil(from / markSpacing));
        for (int k = first; static_cast<float>(k) * markSpacing <= to && shown < marks.size(); ++k) {
            const float s = static_cast<float>(k) * markSpacing;
            engine::SceneObject* mark = marks[shown].Get();
            if (!mark) {
                break;
            }
            mark->GetTransform().SetPositionAndRotation(
                OnGround(m_path.PointAt(s)), engine::math::LookRotation(OnGround(m_path.DirectionAt(s))));
            if (!mark->ActiveSelf()) {
                mark->SetActive(true);
            }
            ++shown;
        }
    }
    for (std::size_t i = shown; i < marks.size(); ++i) {
        if (engine::SceneObject* mark = marks[i].Get(); mark && mark->ActiveSelf()) {
            mark->SetActive(false);
        }
    }
}

std::vector<RouteGuidance::Mark> RouteGuidance::DrawnMarks() const {
    std::vector<Mark> out;
    for (const engine::Ref<engine::SceneObject>& mark : marks) {
        if (mark && mark->ActiveInHierarchy()) {
            out.push_back({mark->GetTransform().Position(), mark->GetTransform().Forward()});
        }
    }
    return out;
}

void RouteGuidance::Update() {
    if (m_planDue) {
        m_planDue = false;
        Plan(false);
    }
    if (m_goal != Goal::None) {
        if (const engine::Input* input = GetWorld().Find<engine::Input>();
            input && (input->GetKeyDown(engine::Key::R) || input->GetPadButtonDown(engine::PadButton::Y))) {
            TryBackOnTheRoad();
        }
        Track();
    }
    Advise();
    ShowMarks();
}

// -------------------------------------------------------------------------------------------------
// Back on the road.

bool RouteGuidance::TryBackOnTheRoad() {
    const LevelPhase phase = LevelFlow::In(GetWorld()).Phase();
    BusProperties* bus = Bus();
    LevelProperties* level = Level();
    engine::CarController* car = bus ? bus->vehicleController.Get() : nullptr;
    if ((phase != LevelPhase::DrivingToStop && phase != LevelPhase::DrivingToBay) || !bus || !level || !car ||
        !car->canControl || GetWorld().Clock().TimeScale() < 1.0f) {
        return false;
    }
    if (level->TimeLimit() - level->ElapsedSeconds() <= backSeconds) {
        m_notice = "Not enough time left to go back";
        m_noticeAt = GetWorld().Clock().Time();
        return false;
    }
    if (m_path.IsEmpty()) {
        Plan(false);
    }
    if (m_path.IsEmpty()) {
        return false;
    }
    // Where it stood to back into the bay, once backing; else the way behind it, and behind the
    // way's start (the coach was there when the way was planned) along its first leg.
    Vec2 at;
    Vec2 along;
    if (m_backing) {
        const float s = m_path.ReverseMetres();
        at = m_path.Points()[static_cast<std::size_t>(m_path.ReverseFrom() - 1)];
        along = m_path.DirectionAt(s - 0.1f);
    } else if (m_progress >= backMetres) {
        at = m_path.PointAt(m_progress - backMetres);
        along = m_path.DirectionAt(m_progress - backMetres);
    } else {
        along = m_path.DirectionAt(0.0f);
        at = m_path.PointAt(0.0f) - along * std::min(backMetres - m_progress, kTrackBehind);
    }
    level->TakeTime(backSeconds);
    engine::Transform& t = bus->GetTransform();
    t.SetPositionAndRotation(OnGround(at, kDropMetres), engine::math::LookRotation(OnGround(along)));
    car->SetCurrentSpeed(0.0f);
    if (engine::RigidBody* body = bus->rigidbody.Get()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
    }
    char text[64];
    std::snprintf(text, sizeof text, "Back on the road: -%.0f s", backSeconds);
    m_notice = text;
    m_noticeAt = GetWorld().Clock().Time();
    Logger().Info("guidance: back on the road at ({:.1f}, {:.1f})", at.x, at.y);
    Plan(false);
    return true;
}
