#pragma once
// Names kept as the game has always had them.
//
// One level of the gameplay scene, on an object that is inactive until SpawnLevels activates it.
// Activation places the bus at the start, points the vehicle camera and the guide arrow, and
// starts the countdown; the countdown fails the level once when it runs out. The bus and the
// vehicle camera are the scene's, handed over by GameManager (SetStage) before it activates the
// level; the time left and the time-out go to the level's flow, which the screens and GameManager
// listen to.
//
// Two of the player's settings are read when the level starts: the relaxed timer makes the limit
// TimeLimit() (timedata x 1.5; timedata itself stays the level's own), and colour-safe markers
// recolour the stop, the bay and the arrow.

#include "engine/base/ref.h"
#include "engine/media/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"

#include <string>
#include <vector>

class LevelProperties : public engine::Component {
public:
    static constexpr const char* kTypeName = "LevelProperties";
    static void Describe(engine::TypeBuilder<LevelProperties>& t);

    engine::Ref<engine::SceneObject> playerTransform; // start pose of the bus
    engine::Ref<engine::SceneObject> newPos;          // pick-up pose, the guide arrow's first target
    float timedata = 240.0f;                          // time limit, seconds
    bool isTime = false;                              // the countdown runs while true
    bool isPicked = false;                            // boarding has started
    engine::Ref<engine::SceneObject> cargoObj;        // destination, shown after boarding
    std::vector<engine::Ref<engine::Animator>> passangersEntry;

    void OnEnable() override;
    void Update() override;

    void SpawnPlayer();
    // The scene's bus and vehicle camera this level places and points, from GameManager.
    void SetStage(engine::Ref<BusProperties> bus, engine::Ref<engine::FollowCamera> camera);

    float ElapsedSeconds() const { return _starttime; }
    // Moves the countdown on by `seconds`: the cost of a way out the player asked for.
    void TakeTime(float seconds) { _starttime += seconds; }
    // The limit the countdown runs to: timedata, x 1.5 with the relaxed timer.
    float TimeLimit() const { return timedata * m_limitScale; }

    // The label's "00" form: whole seconds to the nearest, at least two digits. A remainder that
    // rounds to zero shows as 00, also when it is just below zero.
    static std::string FormatSeconds(float seconds);
    // The plain default number form of a time limit: 240 as "240", 90.5 as "90.5".
    static std::string FormatPlain(float seconds);

private:
    void SetLabel(const std::string& text);

    float _starttime = 0.0f;   // game time since the level started; never reset
    float m_limitScale = 1.0f; // the relaxed timer's, read when the level starts
    engine::Ref<BusProperties> m_bus;
    engine::Ref<engine::FollowCamera> m_camera;
};
