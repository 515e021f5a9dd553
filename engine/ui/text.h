#pragma once
// A text label. One line, centred on its rectangle's height; the window shrinks a line that is
// wider than its rectangle until it fits, so a long caption is never cut.

#include "engine/ui/widget.h"

#include <string>

namespace engine {

class Text : public Widget {
public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text);
        t.Field("color", &Text::color);
        t.Field("fontSize", &Text::fontSize, FieldRange::Positive());
        t.Field("alignment", &Text::alignment, {{"Left", 0}, {"Center", 1}, {"Right", 2}});
        t.Field("bold", &Text::bold);
        t.Field("shadow", &Text::shadow);
        DescribeWidget(t);
    }

    std::string text; // UTF-8
    Color color = Color::Black();
    int fontSize = 14; // reference canvas units; drawn at fontSize x canvas scale pixels
    TextAlign alignment = TextAlign::Left;
    bool bold = false;   // the heavy face: titles and captions of buttons
    bool shadow = false; // a dark copy just below it, for text over the 3D view

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
