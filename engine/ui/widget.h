#pragma once
// The base of the UI components that draw and take pointer hits: Image, Panel, Text, Button and
// Slider. A widget has no rectangle of its own: it fills the layout rectangle of its object (a
// UiRect, see ui_rect.h), and it is shown while it is enabled, its object is active and a root
// Canvas is above it. The window draws the flat draw list (BuildUiDrawList in ui_layout.h);
// headless runs keep it as data.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "engine/ui/rect.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };

enum class UiDrawKind {
    Fill,  // a rectangle of `color`, its corners rounded by `radius`
    Image, // the sprite named `sprite`, tinted by `color`, its corners rounded by `radius`
    Text,  // `text` in `color`, `fontSizePx` high, aligned in `rect`
    Icon,  // `icon` in `color`, in the square centred in `rect` (icon.h)
    Ring,  // the outline of the rounded rectangle, `thickness` wide (a focus ring)
    Gauge, // a dial: a track of `color` round the lower part of `rect`, `value` of it filled in `accent`
};

enum class UiIcon : int; // icon.h
class Widget;

// One entry of the UI draw list, back to front.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Fill;
    Rect rect; // screen pixels, top-left origin
    Color color = Color::White();
    std::string sprite;                    // Image
    std::string text;                      // Text
    float fontSizePx = 0.0f;               // Text: font size x canvas scale
    TextAlign alignment = TextAlign::Left; // Text
    bool bold = false;                     // Text: the heavy face, for titles and buttons
    float radius = 0.0f;                   // Fill, Image, Ring: corner radius in pixels
    float thickness = 0.0f;                // Ring, Gauge: line width in pixels
    UiIcon icon{};                         // Icon
    float value = 0.0f;                    // Gauge: 0 .. 1
    Color accent = Color::White();         // Gauge: the filled part
    float angle = 0.0f;                    // Icon: degrees clockwise on the screen
    // The widget that drew it (BuildUiDrawList sets it): what the window shows of a button is found
    // by it. Good until objects are created or destroyed.
    const Widget* source = nullptr;
};

class Widget : public Component {
public:
    // Whether a pointer press on this widget's rectangle stops here. A press on a target is
    // handed to the nearest Button or Slider on its object or above it (so a label on a button
    // clicks the button), and a target without one, such as a panel, blocks what lies behind.
    bool raycastTarget = true;

    // The rectangle on the screen in pixels; false (and `out` untouched) when no root canvas is
    // above the widget.
    bool GetScreenRect(Rect& out) const;

    // Appends what the widget draws inside `rect` (screen pixels) at canvas scale `scale`.
    virtual void AppendDrawItems(const Rect& rect, float scale, std::vector<UiDrawItem>& out) const = 0;
    // How far the widget, and all that is drawn on it, is drawn pressed in (0 up .. 1 fully in):
    // a pressed button's, a held on-screen control's (BuildUiDrawList moves them).
    virtual float PressDepth() const { return 0.0f; }

protected:
    template <class T>
    static void DescribeWidget(TypeBuilder<T>& t) {
        t.Field("raycastTarget", static_cast<bool T::*>(&Widget::raycastTarget));
    }
};

} // namespace engine
