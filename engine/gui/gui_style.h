#pragma once
// The look of one immediate-mode GUI element: a background per state, the caption's colour and
// size. The screens of the classic set draw every element with an empty caption, so their whole
// look is the style's.

#include "engine/math/math.h"
#include "engine/scene/type_info.h"
#include "engine/ui/widget.h"

#include <string>

namespace engine {

enum class GuiState {
    Normal, // at rest
    Hover,  // the pointer is over it
    Active, // pressed on it and still held
};

struct GuiStyleState {
    Color background = {0.0f, 0.0f, 0.0f, 0.0f}; // fill under the image; clear by default
    std::string backgroundImage;                 // an image name; empty for none
    Color textColor = Color::White();
};

struct GuiStyle {
    GuiStyleState normal;
    GuiStyleState hover;  // used as `normal` where it sets neither a background nor an image
    GuiStyleState active; // likewise
    int fontSize = 14;    // GUI units; the matrix scales it on the screen
    TextAlign alignment = TextAlign::Center;

    // The state's look, falling back to `normal` as described above.
    const GuiStyleState& For(GuiState state) const;
};

// As editor fields: objects of the members above, each of which may be left out, e.g.
//   {"normal": {"background": "#2a6f97", "backgroundImage": "play"}, "hover": {"background": "#3d8bbd"},
//    "fontSize": 24}
template <>
struct FieldStruct<GuiStyleState> {
    static void Describe(StructBuilder<GuiStyleState>& s) {
        s.Member("background", &GuiStyleState::background)
            .Member("backgroundImage", &GuiStyleState::backgroundImage)
            .Member("textColor", &GuiStyleState::textColor);
    }
};

template <>
struct FieldStruct<GuiStyle> {
    static void Describe(StructBuilder<GuiStyle>& s) {
        s.Member("normal", &GuiStyle::normal)
            .Member("hover", &GuiStyle::hover)
            .Member("active", &GuiStyle::active)
            .Member("fontSize", &GuiStyle::fontSize, FieldRange::Positive())
            .Member("alignment", &GuiStyle::alignment, {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    }
};

} // namespace engine
