#pragma once
// Names kept as the game has always had them.
//
// The controller of the gameplay scene: the level list, the loaded bus, the shared effect objects,
// and both ends of a level. The first end of a level wins: once it has failed or completed, later
// fails, time-outs and completions are ignored (no haptic, no screen, no reward) and the countdown
// stops, so a player who parks and then sees the clock run out keeps the win.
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

#include <vector>

enum class FailReason { Unknown, TimeUp, Water, KnockedCone };

// The fail panel's line for `reason`; empty for Unknown.
const char* FailReasonText(FailReason reason);

class GameManager : public engine::Component {
public:
    static constexpr const char* kTypeName = "GameManager";
    static void Describe(engine::TypeBuilder<GameManager>& t);

    // Taken by the first GameManager created while none is alive.
    static inline engine::Ref<GameManager> instance;
    // Index of the active level in `levels`, set by SpawnLevels.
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

    // Game clock to 1, the shared instance, the banner request.
    void Awake() override;

    // Activates levels[LevelNumber] from "LevelSelected"; a value outside the list plays level 0
    // with a warning.
    void SpawnLevels();
    void LevelFail();
    void LevelFail(FailReason reason);
    void LevelComplete();
    void HighVibrate();
    void Vibrate();

    // The current level, or nullptr when the list has no such entry.
    LevelProperties* CurrentLevel() const;
    // Whether this level has already failed or completed.
    bool HasEnded() const { return m_ended; }
    // Why the level failed; Unknown while it has not (or failed without a cause).
    FailReason LastFailReason() const { return m_failReason; }

private:
    engine::Routine failCor();
    engine::Routine CompleteCor();
    // The first end of a level: stops its countdown; false when it had already ended.
    bool BeginEnd();

    bool m_ended = false;
    FailReason m_failReason = FailReason::Unknown;
};
