/*
 * Hands a screen its GUI with the canvas scale already set, or a null pointer, on which the caller
 * must skip drawing for that pass.
 */
#include "classic/internal/native_screen.h"

#include "engine/scene/world.h"

namespace classic_internal {

engine::Gui* BeginNativePass(engine::Component& screen, float nativeWidth, float nativeHeight,
                             bool& reported) {
    engine::World& world = screen.GetWorld();
    engine::Gui* gui = world.Find<engine::Gui>();
    if (!gui) {
        if (!reported) {
            world.Logger().Error("{} on \"{}\": the world has no immediate-mode GUI; the screen is not drawn",
                                 screen.TypeName(), screen.Owner().Path());
            reported = true;
        }
        return nullptr;
    }
    const engine::Display& shown = world.Screen();
    // The display size is read anew on each call: 2560 x 1200 over 1280 x 800 gives scales 2 and
    // 1.5.
    gui->SetMatrix(engine::Vec2(static_cast<float>(shown.width) / nativeWidth,
                                static_cast<float>(shown.height) / nativeHeight));
    return gui;
}

} // namespace classic_internal
