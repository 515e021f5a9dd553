#pragma once
// A picture or a plain coloured rectangle filling its object's layout rectangle.

#include "engine/ui/widget.h"

#include <string>

namespace engine {

class Image : public Widget {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t) {
        t.Field("color", &Image::color);
        t.Field("sprite", &Image::sprite);
        t.Field("radius", &Image::radius);
        DescribeWidget(t);
    }

    Color color = Color::White(); // tint of the sprite, or the fill without one
    float radius = 0.0f;          // corner rounding, reference canvas units
    std::string sprite;           // the sprite's name; empty draws a plain fill

    void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace engine
