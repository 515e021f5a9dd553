#pragma once
// Keeps a sphere round a target in view whatever the screen's shape: moves its object (a Camera's)
// along the line from the target's point, in or out, until a sphere of `radius` there fills the
// picture's narrower side, and looks at the point. Another rig may turn the camera round the
// target meanwhile (an orbit keeps its distance; this sets it). Put it after such a rig on the
// object, so that it runs after it in the frame.

#include "engine/base/ref.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

namespace engine {

class CameraFraming final : public Component {
public:
    static constexpr const char* kTypeName = "CameraFraming";
    static void Describe(TypeBuilder<CameraFraming>& t) {
        t.Field("target", &CameraFraming::target);
        t.Field("targetOffset", &CameraFraming::targetOffset);
        t.Field("radius", &CameraFraming::radius);
    }

    void Update() override;

    Ref<SceneObject> target; // what to keep in view
    Vec3 targetOffset{0.0f}; // the point looked at, in the target's own space (metres)
    float radius = 6.0f;     // metres round the point that must fit the picture

    // The distance from the point that fits the sphere, for the camera on the object now.
    float FittingDistance() const;
};

} // namespace engine
