/*
 * Resolves a style to the look for one state, falling back to normal whole, without mixing two
 * looks.
 */
#include "engine/gui/gui_style.h"

namespace engine {

namespace {
// A text colour alone does not count as set.
bool IsSet(const GuiStyleState& s) {
    return s.background.a > 0.0f || !s.backgroundImage.empty();
}
} // namespace

const GuiStyleState& GuiStyle::For(GuiState state) const {
    switch (state) {
    case GuiState::Hover:
        return IsSet(hover) ? hover : normal;
    case GuiState::Active:
        return IsSet(active) ? active : normal;
    case GuiState::Normal:
        break;
    }
    return normal;
}

} // namespace engine
