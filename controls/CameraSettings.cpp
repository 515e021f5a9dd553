/*
 * Rescales the main camera's view once at start, after ruling out a missing camera and an empty
 * screen.
 */
#include "controls/CameraSettings.h"

#include "engine/log/log.h"
#include "engine/media/camera.h"
#include "engine/scene/world.h"

void CameraSettings::Start() {
    engine::World& world = GetWorld();
    engine::Camera* main = engine::Camera::Main(world);
    if (!main) {
        Logger().Warning("CameraSettings on \"{}\": no main camera to fit to the screen", Owner().Path());
        return;
    }
    const engine::Display& screen = world.Screen();
    if (screen.width <= 0 || screen.height <= 0) {
        return; // no screen yet: a zero width would make the view infinite
    }
    // At 1080 x 2400 the factor is 2.2222 * 0.5625 = 1.25, so 60 degrees become 75. The result
    // overwrites its input, so repeating this on the same camera would scale it again.
    main->fieldOfView =
        main->fieldOfView * (static_cast<float>(screen.height) / static_cast<float>(screen.width)) * refRatio;
}
