#pragma once
// The coach's parking sensors, heard: while it backs, what stands behind its rear (within
// `rearMetres`, as rays from its rear corners and middle find it) and, whichever way it moves, a
// cone of the level within `coneMetres` of one of its corners make it beep, faster and louder the
// nearer they are: every `slowestSeconds` at the edge of the range, every `fastestSeconds` when
// almost touching. The beeps are the audio service's one-shots of `clip`.
//
// The cones are the level's watched bodies (layer 8), taken when its leg begins; the coach is the
// scene's bus (GameManager::instance->busModel). Nothing sounds outside the level's driving phases.

#include "engine/base/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/coach_footprint.h"
#include "play/level_flow.h"

#include <limits>
#include <string>
#include <vector>

class ParkingSensors : public engine::Component {
public:
    static constexpr const char* kTypeName = "ParkingSensors";
    static void Describe(engine::TypeBuilder<ParkingSensors>& t);

    std::string clip = "beep";
    float rearMetres = 3.0f;      // what the rear sensors reach
    float coneMetres = 1.5f;      // a cone this near one of the coach's corners is heard
    float slowestSeconds = 0.8f;  // between beeps at the edge of the range
    float fastestSeconds = 0.12f; // ... and at the coach's skin
    float quietVolume = 0.5f;     // at the edge of the range, rising to 1 at the skin

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Metres to the nearest thing the sensors heard in the last frame; infinity for none.
    float Nearest() const { return m_nearest; }
    // Seconds between beeps for something `metres` away in a range of `range`.
    float IntervalFor(float metres, float range) const;

private:
    void OnFlow(const LevelEvent& event);
    void TakeCones();
    float RearGap(const engine::SceneObject& coach, const engine::RigidBody* own) const;
    float ConeGap(const engine::SceneObject& coach) const;

    LevelFlow::Subscription m_listening;
    std::vector<engine::Ref<engine::RigidBody>> m_cones;
    CoachFootprint m_footprint;
    float m_nearest = std::numeric_limits<float>::infinity();
    float m_range = 1.0f;     // of what was heard nearest
    double m_lastBeep = -1e9; // game time
};
