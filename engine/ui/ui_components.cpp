/*
 * Hands the UI component classes to the type registry, one Add call per type. The concrete headers
 * are included because Add takes the classes themselves, so a new type registered here needs both
 * its include and its Add line.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dial.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/icon.h"
#include "engine/ui/image.h"
#include "engine/ui/mini_map.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RegisterUiComponents(TypeRegistry& registry) {
    registry.Add<Canvas>();
    registry.Add<UiRect>();
    registry.Add<Image>();
    registry.Add<Panel>();
    registry.Add<Text>();
    registry.Add<Button>();
    registry.Add<Slider>();
    registry.Add<Icon>();
    registry.Add<HoldButton>();
    registry.Add<UiGrid>();
    registry.Add<Dial>();
    registry.Add<MiniMap>();
}

} // namespace engine
