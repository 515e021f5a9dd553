/*
 * Copies the stored choices into the live haptics and display objects. Every value is written anew
 * on each call, so calling it again after any change is enough.
 */
#include "services/player_settings.h"

#include "engine/media/display_settings.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "engine/store/progress_store.h"
#include "progress/progress_keys.h"

namespace player_settings {

void Apply(engine::World& world) {
    auto* store = world.Find<engine::ProgressStore>();
    if (!store) {
        return;
    }
    if (auto* haptics = world.Find<engine::Haptics>()) {
        haptics->SetEnabled(progress::VibrationOn(*store));
    }
    auto* display = world.Find<engine::DisplaySettings>();
    if (!display) {
        // Provided to the world rather than kept locally, so the next call finds and updates the
        // same object.
        display = &world.Provide<engine::DisplaySettings>(std::make_unique<engine::DisplaySettings>());
    }
    const progress::GraphicsQuality quality = progress::GetGraphicsQuality(*store);
    // Low turns both off, High turns both on, and anything between has shadows only.
    display->shadows = quality != progress::GraphicsQuality::Low;
    display->antiAliasing = quality == progress::GraphicsQuality::High;
    display->textScale = progress::LargeText(*store) ? kLargeTextScale : 1.0f;
}

} // namespace player_settings
