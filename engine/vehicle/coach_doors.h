#pragma once
// Opens a coach's doors while the game holds it at a stand (boarding and parking stop the coach
// with canControl and engineRunning both off) and closes them once it may drive again. Each door is
// an object showing a door node of the coach's model (a ModelRenderer with `node` "Door_Front");
// the node's sibling "Door_Front_Open" gives the open pose (tools/art/README.md). The door slides
// between the two over `openSeconds` of game time, so a paused game holds it where it is. The
// doors are heard as they start to open ("door_open") and to close ("door_close").

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <vector>

namespace engine {

class CarController;

class CoachDoors final : public Component {
public:
    static constexpr const char* kTypeName = "CoachDoors";
    static void Describe(TypeBuilder<CoachDoors>& t) {
        t.Field("doors", &CoachDoors::doors);
        t.Field("car", &CoachDoors::car);
        t.Field("openSeconds", &CoachDoors::openSeconds);
    }

    void Update() override;

    std::vector<Ref<SceneObject>> doors; // door objects, each showing a door node of the model
    Ref<CarController> car;              // the coach; the one on its own object when unset
    float openSeconds = 0.8f;            // game seconds from shut to open

    static constexpr const char* kOpenClip = "door_open";
    static constexpr const char* kCloseClip = "door_close";

    // Whether the coach is held so that its doors should be open now.
    bool WantsOpen() const;
    // 0 shut .. 1 open, as the doors stand now.
    float Openness() const { return m_open; }

private:
    float m_open = 0.0f;
    bool m_opening = false; // what the doors were last set to do
};

} // namespace engine
