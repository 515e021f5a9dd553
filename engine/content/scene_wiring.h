#pragma once
// Small components for wiring scenes together in the editor data, with no game code of their own.
//
//   OpenSceneOnStart  opens the scene at `buildIndex` when it starts (a plain switch, at the end of
//                     that frame). The services scene at build index 0 uses it to hand over to the
//                     menu once what survives scene loads is in place.
//   ObjectSwitch      shows or hides its `target` from a button's click listener:
//                     "Canvas/Menu/Settings#ObjectSwitch.SetTargetActive(true)". Dialogs that a
//                     controller does not drive (a confirmation, a settings box) are wired this way.

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_info.h"

namespace engine {

class OpenSceneOnStart final : public Component {
public:
    static constexpr const char* kTypeName = "OpenSceneOnStart";
    static void Describe(TypeBuilder<OpenSceneOnStart>& t) {
        t.Field("buildIndex", &OpenSceneOnStart::buildIndex, FieldRange::BuildIndex());
    }

    // An index outside the build is logged by the scene manager and changes nothing.
    void Start() override;

    int buildIndex = 1; // position in the build's scene list
};

class ObjectSwitch final : public Component {
public:
    static constexpr const char* kTypeName = "ObjectSwitch";
    static void Describe(TypeBuilder<ObjectSwitch>& t) {
        t.Field("target", &ObjectSwitch::target);
        t.Operation("SetTargetActive", &ObjectSwitch::SetTargetActive);
    }

    // Sets the target's own active flag; a target that is unset or gone is logged as an error.
    void SetTargetActive(bool active);

    Ref<SceneObject> target; // the object shown and hidden
};

} // namespace engine
