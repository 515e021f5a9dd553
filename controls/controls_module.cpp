/*
 * Adds the control components to the registry it is given, one Add for each type. Add takes the
 * type as a template argument, so every class needs its full header included above.
 */
#include "controls/controls_module.h"

#include "controls/ArrowLookAt.h"
#include "controls/CameraMove2.h"
#include "controls/CameraRotation.h"
#include "controls/CameraSettings.h"
#include "controls/ControlsHint.h"
#include "controls/DrawGizmose.h"
#include "controls/InputController.h"
#include "controls/MouseMove.h"
#include "controls/MovementController.h"
#include "controls/Rotator.h"
#include "controls/SwipeDetection.h"
#include "controls/TiltAround.h"
#include "controls/TouchDrivingControls.h"
#include "controls/lookAt.h"
#include "engine/scene/type_info.h"

// A new control component needs a line here as well as its include. DebugDraw has none because it
// is a service, not a component.
void RegisterControlsComponents(engine::TypeRegistry& registry) {
    registry.Add<lookAt>();
    registry.Add<ArrowLookAt>();
    registry.Add<SwipeDetection>();
    registry.Add<InputController>();
    registry.Add<MovementController>();
    registry.Add<MouseMove>();
    registry.Add<CameraMove2>();
    registry.Add<CameraRotation>();
    registry.Add<CameraSettings>();
    registry.Add<TiltAround>();
    registry.Add<TouchDrivingControls>();
    registry.Add<ControlsHint>();
    registry.Add<Rotator>();
    registry.Add<DrawGizmose>();
}
