/*
 * Finds the world's GUI and fits it before handing it out, so a screen that draws through the
 * returned pointer has its canvas already set. The caller must stop on nullptr, as
 * levelcomp::OnGUI does.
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
    // Fitted again on each call, so a change of screen size is followed.
    gui->FitTo(world.Screen(), engine::Vec2(nativeWidth, nativeHeight));
    return gui;
}

} // namespace classic_internal
