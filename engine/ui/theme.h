#pragma once
// The game's look in one place: the palette, the rounding and the sizes every screen shares, and
// how a button's colour changes with its state. Scene files pick colours from the palette by value
// (the generators in tools/ write them); the widgets derive their hover, pressed, disabled and
// focus looks from here, so a screen never has to spell them out.

#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace engine::theme {

// Palette (sRGB). Strong, saturated fills with white text read on a phone in daylight.
inline constexpr Color kPrimary = Color::FromBytes(46, 160, 67);     // go, start, select: green
inline constexpr Color kSecondary = Color::FromBytes(30, 120, 210);  // settings, toggles: blue
inline constexpr Color kAccent = Color::FromBytes(255, 179, 0);      // coins, the goal, highlights: amber
inline constexpr Color kDanger = Color::FromBytes(211, 47, 47);      // exit, fail: red
inline constexpr Color kNeutral = Color::FromBytes(84, 98, 116);     // back, close: slate
inline constexpr Color kPanel = Color::FromBytes(22, 34, 54, 240);   // dialog boxes: deep navy
inline constexpr Color kBackdrop = Color::FromBytes(8, 12, 20, 170); // behind a dialog
inline constexpr Color kText = Color::White();
inline constexpr Color kMutedText = Color::FromBytes(190, 204, 222);
inline constexpr Color kFocus = Color::FromBytes(255, 214, 64); // the keyboard and pad's focus ring

// Shapes, in reference canvas units (x the canvas's scale on the screen).
inline constexpr float kButtonRadius = 22.0f;
inline constexpr float kPanelRadius = 28.0f;
inline constexpr float kButtonDepth = 6.0f; // the darker lip under a raised button
inline constexpr float kFocusGap = 6.0f;    // between a button and its focus ring
inline constexpr float kFocusWidth = 5.0f;

// A pressed button moves: it sinks by kPressOffset and shrinks to kPressScale about its middle,
// with all that is drawn on it, and comes back out over kPressReleaseSeconds after the release, so
// that a quick tap or a key press is seen too. A finger hides what it presses: the move shows round it.
inline constexpr float kPressOffset = 4.0f;          // reference canvas units, down the screen
inline constexpr float kPressScale = 0.95f;          // of the button's size, fully pressed
inline constexpr double kPressReleaseSeconds = 0.12; // real time, so the paused game shows it too

// `rect`, drawn on a button whose rectangle is `button`, as it is drawn with the button pressed in
// by `depth` (0 up .. 1 fully in) at a canvas scale of `scale` (pixels per canvas unit).
Rect PressedRect(const Rect& rect, const Rect& button, float depth, float scale);
// A length drawn on such a button (a font's size, a corner's radius, a line's width).
float PressedLength(float length, float depth);

// The smallest text the layouts may draw, in pixels, on a screen whose short side is `shortSide`
// pixels: 2.2 % of it (16 px on a 720-pixel screen, 24 px on a phone's 1080), never under 12.
float MinReadableTextPx(float shortSide);

enum class ButtonState {
    Normal,
    Hover,      // the pointer is over it
    Pressed,    // held down on it
    Disabled,   // not interactable: presses do nothing
    Unavailable // looks disabled but still takes presses (a purchase the coins do not cover)
};

// The face colour of a button of `base` colour in `state`.
Color ButtonFace(Color base, ButtonState state);
// The darker lip drawn under the face.
Color ButtonLip(Color base, ButtonState state);

Color Lighten(Color c, float amount); // towards white by `amount` 0 .. 1, alpha kept
Color Darken(Color c, float amount);  // towards black
Color Greyed(Color c);                // desaturated and see-through: the look of what cannot be used

} // namespace engine::theme
