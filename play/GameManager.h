#pragma once
// Names kept as the game has always had them.
//
// The controller of the gameplay scene: the level list, the loaded bus, the shared effect objects,
// and both ends of a level. It runs the level's flow (play/level_flow.h): it starts the level, and
// every end, its own calls and the countdown's alike, reaches it through the flow, which keeps the
// first: once a level has failed or completed, later fails, time-outs and completions are ignored
// (no haptic, no screen, no reward) and the countdown stops, so a player who parks and then sees
// the clock run out keeps the win. Two seconds after the end it tells the flow that the end's
// screen is due; the screens show it.
//
// A fail carries its cause (the clock, the water, a knocked cone) so that the fail panel can say
// why; the first end's cause is the one kept.

#include "engine/base/ref.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/vehicle/follow_camera.h"
#include "play/BusProperties.h"
#include "play/LevelProperties.h"
#include "play/hit_feedback.h"
#include "play/level_flow.h"
#include "play/level_sounds.h"

#include <optional>
#include <vector>

class GameManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameManager";
    // From a level's end to its screen, game seconds.
    static constexpr float kEndScreenDelaySeconds = 2.0f;
    static void Describe(engine::TypeBuilder<GameManager>& t);

    // Taken by the first GameManager created while none is alive.
    static inline engine::Ref<GameManager> instance;
    // Index of the active level in `levels`, set by SpawnLevels beside the flow, which is what the
    // game reads (LevelFlow::LevelIndex).
    static inline int LevelNumber = 0;

    // One entry per level, in level order; every entry's object inactive when the scene starts.
    std::vector<engine::Ref<LevelProperties>> levels;
    // Set by the content loader.
    engine::Ref<BusProperties> busModel;
    engine::Ref<engine::AudioSource> waterSplash;
    engine::Ref<engine::AudioSource> failSound;
    engine::Ref<engine::SceneObject> confettie;
    engine::Ref<engine::FollowCamera> vehicleCamera;
    engine::Ref<engine::Animator> fadeObj;

    // Game clock to 1, the shared instance, the banner request; the flow begins loading.
    void Awake() override;
    // Stops listening to the flow: a destroyed component hears nothing more.
    void OnDestroy() override;
    // The coach's hits of the frame, felt.
    void Update() override;

    // Activates levels[LevelNumber] from "LevelSelected"; a value outside the list plays level 0
    // with a warning.
    void SpawnLevels();
    void LevelFail();
    void LevelFail(FailReason reason);
    void LevelComplete();
    void HighVibrate();
    void Vibrate();

    // The current level (the flow's), or nullptr before one starts or when the list has no such
    // entry.
    LevelProperties* CurrentLevel() const;
    // Whether this level has already failed or completed.
    bool HasEnded() const;
    // Why the level failed; Unknown while it has not (or failed without a cause).
    FailReason LastFailReason() const;
    // The coach's hits, as they are heard, felt and said.
    const HitFeedback& Hits() const { return m_hits; }

private:
    engine::Routine failCor();
    engine::Routine CompleteCor();
    void OnFlow(const LevelEvent& event);
    LevelFlow& Flow() const;

    LevelFlow::Subscription m_listening;
    std::optional<LevelSounds> m_sounds; // the level's moments, heard
    HitFeedback m_hits;
};
