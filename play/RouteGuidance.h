#pragma once
// The way to the goal, shown as a driver needs it: planned over the district's roads (RoadNetworks)
// from where the coach is to the stop while the level's flow says DrivingToStop, then to the bay
// while it says DrivingToBay; painted on the road ahead of the coach (the chevrons of `marks`, the
// next `aheadMetres` of the way, every `markSpacing`); and put in words for the HUD: the next
// turn and how far it is ("Turn right in 40 m"), how far the goal is along the way, and where the
// HUD's arrow points (the next corner of the way, not the goal across the houses).
//
// The level's own route (its "Route" object) is the way kept to where it is as short as another;
// off it (more than `offRouteMetres` from the way for `offRouteSeconds`, or driving against it)
// the guidance plans again from where the coach is. Within `parkingMetres` of the bay it marks
// where the coach should stand (the `ghost`, a footprint of the coach's size, and the `beacon`
// over the bay) and gives the alignment: the metres still to go into the bay and the degrees the
// coach is turned from it.
//
// "Back on the road" (BackOnTheRoad: the HUD's button, R, the pad's Y) puts the coach on the way
// `backMetres` behind it, in the lane and facing along it, at a cost of `backSeconds` of the
// clock; refused while the time left is no more than that.
//
// Without a road network for the district or a way to the goal the guidance says nothing, and the
// HUD falls back to the goal as the crow flies.

#include "engine/base/ref.h"
#include "engine/navigation/route_planner.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/level_flow.h"

#include <optional>
#include <string>
#include <vector>

class BusProperties;
class LevelProperties;
struct DistrictRoads;

class RouteGuidance : public engine::Component {
public:
    static constexpr const char* kTypeName = "RouteGuidance";
    static void Describe(engine::TypeBuilder<RouteGuidance>& t);

    // The bay as the levels lay it out: 14 m deep, the coach aimed 7 m in.
    static constexpr float kBayLength = 14.0f;

    std::string district = "centre";
    std::vector<engine::Ref<engine::SceneObject>> marks; // chevrons, inactive until shown
    engine::Ref<engine::SceneObject> beacon;             // over the bay while it is the goal
    engine::Ref<engine::SceneObject> bayLines;           // the bay's outline, while it is the goal
    engine::Ref<engine::SceneObject> ghost;              // the coach's footprint where it should stand
    float markSpacing = 4.0f;                            // metres between chevrons
    float aheadMetres = 80.0f;                           // of the way painted ahead
    float markFrom = 7.0f;                               // metres ahead of the coach's origin: past its front
    float offRouteMetres = 4.5f;                         // a lane's width
    float offRouteSeconds = 1.0f;                        // game seconds off the way before it plans again
    float parkingMetres = 25.0f; // from the bay's middle: the alignment readout shows within
    float backMetres = 30.0f;    // how far back "back on the road" puts the coach
    float backSeconds = 10.0f;   // what it costs, off the clock

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // What the guidance says now.
    enum class Goal { None, Stop, Bay };
    struct Advice {
        Goal goal = Goal::None;
        bool planned = false;                // a way to the goal is known
        std::optional<engine::RouteCue> cue; // the next cue with words (not a bend)
        float cueMetres = 0.0f;              // along the way to it
        float goalMetres = 0.0f;             // along the way to the goal
        engine::Vec3 pointAt{0.0f};          // where the HUD's arrow points
        bool reversing = false;              // on the way backed into the bay
        bool parking = false;                // near the bay: the alignment readout shows
        float parkMetres = 0.0f;             // still to go into the bay, along it (negative: too far)
        float parkDegrees = 0.0f;            // the coach turned from the way it should stand, 0 .. 180
    };
    const Advice& Current() const { return m_advice; }
    // The way as planned (empty without one), and the coach's place along it.
    const engine::RoutePath& Path() const { return m_path; }
    float Progress() const { return m_progress; }
    // The chevrons as drawn, nearest first: where each lies and the way it points.
    struct Mark {
        engine::Vec3 at{0.0f};
        engine::Vec3 pointing{0.0f, 0.0f, 1.0f};
    };
    std::vector<Mark> DrawnMarks() const;
    // How often the way has been planned again since the level started.
    int Replans() const { return m_replans; }
    // The goal it plans to, once a leg has begun; and the level's own route it keeps to.
    const std::optional<engine::RouteGoal>& PlannedGoal() const { return m_routeGoal; }
    const std::vector<engine::Vec2>& LevelRoute() const { return m_preferred; }

    // The words of a cue `metres` ahead ("Turn left in 40 m", "The stop is on the right in 30 m").
    static std::string CueText(const engine::RouteCue& cue, float metres);
    // "3.2 m · 8°".
    static std::string AlignmentText(float metres, float degrees);
    // What the banner says now; empty without a plan.
    std::string Banner() const;
    // What the last "back on the road" said, and how long ago (game seconds); empty for none.
    const std::string& Notice() const { return m_notice; }
    float NoticeAge() const;

    // Puts the coach back on the way behind it (see above); false when it did nothing. The
    // operation the HUD's button is bound to.
    bool TryBackOnTheRoad();
    void BackOnTheRoad() { TryBackOnTheRoad(); }

private:
    void OnFlow(const LevelEvent& event);
    void BeginLeg(Goal goal);
    void Plan(bool again);
    void Track();
    void Advise();
    void ShowMarks();
    void HideAll();
    void PlaceGhost();
    bool CoachPose(engine::Vec2& position, engine::Vec2& heading, engine::Vec2& rearAxle) const;
    const DistrictRoads* Roads() const;
    BusProperties* Bus() const;
    LevelProperties* Level() const;

    LevelFlow::Subscription m_listening;
    Goal m_goal = Goal::None;
    std::optional<engine::RouteGoal> m_routeGoal;
    std::vector<engine::Vec2> m_preferred; // the level's own route
    engine::Vec2 m_bayCentre{0.0f};
    engine::Vec2 m_bayInto{0.0f, 1.0f};
    bool m_bayBackwards = false;
    engine::RoutePath m_path;
    float m_progress = 0.0f;
    bool m_planDue = false;   // a leg has begun: planned at the next update, once the coach is placed
    bool m_backing = false;   // on the part of the way backed along
    float m_offSince = -1.0f; // game time the coach left the way, -1 while on it
    int m_replans = 0;
    Advice m_advice;
    std::string m_notice;
    double m_noticeAt = -1.0;
    // The coach's footprint in its own frame (x across, z along), from its colliders.
    engine::Vec2 m_footprintCentre{0.0f};
    engine::Vec2 m_footprintSize{2.5f, 12.0f};
};
