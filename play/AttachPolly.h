#pragma once
// Names kept as the game has always had them.
//
// On the bus. At the passenger stop (a layer-11 trigger) it halts the bus, fades, sets it down at
// the level's pick-up pose, lets the passengers walk in and hands over to the garage hint; in
// water (layer 4) it splashes and fails the level. `isCheck` is set at the first entry into the
// stop, so a second collider of the bus entering during the waits starts nothing.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "play/play_constants.h"

class AttachPolly : public engine::Component {
public:
    static constexpr const char* kTypeName = "AttachPolly";
    static void Describe(engine::TypeBuilder<AttachPolly>& t);

    static constexpr int kStopLayer = play::layers::kStop;
    static constexpr int kWaterLayer = play::layers::kWater;

    bool isCheck = false; // boarding has started; never cleared

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine EnterCor(engine::Ref<engine::SceneObject> other, int layer, bool board);
};
