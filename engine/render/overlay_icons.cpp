// Each icon is drawn on a unit square (0, 0 top-left to 1, 1) mapped onto the square centred in
// its rectangle, so one drawing serves every size. Shapes keep to the middle 80 % so that icons
// side by side do not touch.

#include "engine/render/internal/overlay_icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render_internal {

namespace {

// Turns an icon name, a rectangle, a colour and an angle into filled shapes on the renderer.
// DrawIcon builds one Pen per call, which works out the icon's square and rotation once, and then
// picks the shapes for the icon from a switch or a helper such as Star or Gear. The Pen converts
// unit coordinates to pixels and passes each shape straight to the Renderer, so later shapes cover
// earlier ones and the order of calls within an icon matters. Nothing is kept between calls.
constexpr float kIconPi = std::numbers::pi_v<float>;

// Holds a reference to the renderer, so a Pen must not outlive it; DrawIcon keeps its Pen on the
// stack for one icon.
class Pen {
public:
    Pen(Renderer& renderer, const PixelRect& rect, Color color, float degrees = 0.0f)
        : m_r(renderer), m_color(color), m_cos(std::cos(degrees * kIconPi / 180.0f)),
          m_sin(std::sin(degrees * kIconPi / 180.0f)) {
        // The shorter side sets the scale and the spare length is split evenly. A 100 x 60
        // rectangle at (10, 20) gives a size of 60 with its corner at (30, 20).
        m_size = std::min(rect.width, rect.height);
        m_x = rect.x + (rect.width - m_size) * 0.5f;
        m_y = rect.y + (rect.height - m_size) * 0.5f;
    }
    // Maps a unit point to pixels, turning it about the centre (0.5, 0.5) first. At 90 degrees the
    // point (0.5, 0.1) has du = 0 and dv = -0.4, so it lands at (0.9, 0.5): the top goes to the
    // right.
    Vec2 P(float u, float v) const {
        // Clockwise on a screen whose y runs down.
        const float du = u - 0.5f;
        const float dv = v - 0.5f;
        return {m_x + (0.5f + du * m_cos - dv * m_sin) * m_size,
                m_y + (0.5f + du * m_sin + dv * m_cos) * m_size};
    }
    float L(float units) const { return units * m_size; }
    // Scales the colour's channels by what is left after darkening, so Shade(0.3) keeps 70 % of
    // each. Details cut into an icon follow whatever colour the caller chose.
    Color Shade(float darken, float alpha = 1.0f) const {
        return {m_color.r * (1.0f - darken), m_color.g * (1.0f - darken), m_color.b * (1.0f - darken),
                m_color.a * alpha};
    }

    // Bypasses P, so neither the box's place nor its sides follow the rotation. An icon meant to
    // turn has to be built from the calls that use P.
    void Box(float u, float v, float w, float h, float round, Color c) const {
        m_r.DrawRect({m_x + u * m_size, m_y + v * m_size, w * m_size, h * m_size}, c, round * m_size);
    }
    void Box(float u, float v, float w, float h, float round) const { Box(u, v, w, h, round, m_color); }
    void Frame(float u, float v, float w, float h, float round, float width) const {
        m_r.DrawRectOutline({m_x + u * m_size, m_y + v * m_size, w * m_size, h * m_size}, m_color,
                            round * m_size, width * m_size);
    }
    void Tri(Vec2 a, Vec2 b, Vec2 c) const {
        m_r.DrawTriangle(P(a.x, a.y), P(b.x, b.y), P(c.x, c.y), m_color);
    }
    // Takes points already in pixels, unlike Tri, which maps its own. Callers pass them through P
    // first, and they must outline a convex shape.
    void Polygon(const Vec2* screenPoints, int count) const {
        m_r.DrawConvexPolygon(screenPoints, count, m_color);
    }
    void Line(float u0, float v0, float u1, float v1, float width) const {
        m_r.DrawLine(P(u0, v0), P(u1, v1), m_color, width * m_size);
        // Round ends: a stroke meets the next without a notch.
        m_r.DrawCircle(P(u0, v0), width * m_size * 0.5f, m_color);
        m_r.DrawCircle(P(u1, v1), width * m_size * 0.5f, m_color);
    }
    void Dot(float u, float v, float radius, Color c) const { m_r.DrawCircle(P(u, v), radius * m_size, c); }
    void Dot(float u, float v, float radius) const { Dot(u, v, radius, m_color); }
    void Ring(float u, float v, float radius, float width) const {
        m_r.DrawCircleOutline(P(u, v), radius * m_size, m_color, width * m_size);
    }
    // Only the centre goes through P. The angles are radians handed on as given, 0 to the right
    // and growing clockwise on the screen, so pi to 2 pi is the upper half.
    void Arc(float u, float v, float radius, float from, float to, float width) const {
        m_r.DrawArc(P(u, v), radius * m_size, from, to, m_color, width * m_size);
    }
    void Text(const char* text, float size) const {
        const Vec2 extent = m_r.MeasureText(text, size * m_size, true);
        m_r.DrawText({m_x + (m_size - extent.x) * 0.5f, m_y + (m_size - extent.y) * 0.5f}, text, m_color,
                     size * m_size, true);
    }

private:
    Renderer& m_r;
    Color m_color;
    float m_cos = 1.0f;
    float m_sin = 0.0f;
    float m_size = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

// At angle 0 the tip is at (0.8, 0.5) and the base runs from (0.28, 0.16) to (0.28, 0.84). The
// base corners lie about 0.405 from the centre, so the head stays inside the square at any angle.
void Chevron(const Pen& pen, float angle) {
    // An arrow head pointing along `angle` (0 right, clockwise on the screen).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    auto at = [&](float x, float y) { return Vec2(0.5f + x * c - y * s, 0.5f + x * s + y * c); };
    const Vec2 tip = at(0.3f, 0.0f);
    const Vec2 a = at(-0.22f, -0.34f);
    const Vec2 b = at(-0.22f, 0.34f);
    pen.Tri(tip, a, b);
}

// The inner pentagon in one piece and the five points over its edges, their bases tucked a
// little inside it: triangles that only meet edge to edge show a hairline seam where they join.
void Star(const Pen& pen) {
    // Steps of 36 degrees from the top: even steps are the tips, odd ones the notches between. The
    // centre sits at 0.53 because the lower tips reach down only 0.44 * cos(36 degrees), about
    // 0.36; the star then spans roughly 0.09 to 0.89.
    const auto at = [](float radius, int i) {
        const float a = -kIconPi / 2.0f + static_cast<float>(i) * kIconPi / 5.0f;
        return Vec2(0.5f + radius * std::cos(a), 0.53f + radius * std::sin(a));
    };
    Vec2 inner[5];
    for (int k = 0; k < 5; ++k) {
        const Vec2 p = at(0.19f, 2 * k + 1);
        inner[k] = pen.P(p.x, p.y);
    }
    pen.Polygon(inner, 5);
    for (int k = 0; k < 5; ++k) {
        pen.Tri(at(0.44f, 2 * k), at(0.17f, 2 * k - 1), at(0.17f, 2 * k + 1));
    }
}

void Gear(const Pen& pen) {
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kIconPi / 4.0f;
        // The round ends add half the stroke, so a tooth reaches 0.36 + 0.065 = 0.425 from the
        // centre.
        pen.Line(0.5f + 0.2f * std::cos(a), 0.5f + 0.2f * std::sin(a), 0.5f + 0.36f * std::cos(a),
                 0.5f + 0.36f * std::sin(a), 0.13f);
    }
    pen.Ring(0.5f, 0.5f, 0.22f, 0.12f);
}

void Speaker(const Pen& pen) {
    pen.Box(0.14f, 0.38f, 0.16f, 0.24f, 0.02f);
    pen.Tri({0.24f, 0.5f}, {0.48f, 0.16f}, {0.48f, 0.84f});
    pen.Arc(0.5f, 0.5f, 0.16f, -kIconPi / 4.0f, kIconPi / 4.0f, 0.06f);
    pen.Arc(0.5f, 0.5f, 0.3f, -kIconPi / 4.0f, kIconPi / 4.0f, 0.06f);
}

} // namespace

void DrawIcon(Renderer& renderer, UiIcon icon, const PixelRect& rect, Color color, float degrees) {
    const Pen pen(renderer, rect, color, degrees);
    switch (icon) {
    // There is no default case, so a compiler that checks enum switches can point out an icon
    // added without a drawing.
    case UiIcon::None:
    case UiIcon::Count:
        return;
    case UiIcon::Pause:
        pen.Box(0.24f, 0.18f, 0.17f, 0.64f, 0.05f);
        pen.Box(0.59f, 0.18f, 0.17f, 0.64f, 0.05f);
        return;
    case UiIcon::Play:
        pen.Tri({0.28f, 0.16f}, {0.28f, 0.84f}, {0.84f, 0.5f});
        return;
    case UiIcon::Camera:
        pen.Box(0.1f, 0.3f, 0.8f, 0.52f, 0.1f);
        pen.Box(0.34f, 0.18f, 0.32f, 0.16f, 0.04f);
        // The dark lens has to follow the body, and the bright dot the lens, or they would be
        // hidden.
        pen.Dot(0.5f, 0.56f, 0.17f, pen.Shade(0.55f));
        pen.Dot(0.5f, 0.56f, 0.1f);
        return;
    case UiIcon::Coin:
        // The darker disc shows as a rim 0.07 wide round the smaller one.
        pen.Dot(0.5f, 0.5f, 0.42f, pen.Shade(0.3f));
        pen.Dot(0.5f, 0.5f, 0.35f);
        pen.Box(0.44f, 0.28f, 0.12f, 0.44f, 0.05f, pen.Shade(0.3f));
        return;
    case UiIcon::Lock:
        // The arc's ends are at 0.5 - 0.19 = 0.31 and 0.5 + 0.19 = 0.69, where the two lines carry
        // it down to 0.5, behind the body that starts at 0.46.
        pen.Arc(0.5f, 0.42f, 0.19f, kIconPi, 2.0f * kIconPi, 0.09f);
        pen.Line(0.31f, 0.42f, 0.31f, 0.5f, 0.09f);
        pen.Line(0.69f, 0.42f, 0.69f, 0.5f, 0.09f);
        pen.Box(0.18f, 0.46f, 0.64f, 0.44f, 0.08f);
        pen.Dot(0.5f, 0.64f, 0.06f, pen.Shade(0.6f));
        pen.Box(0.475f, 0.64f, 0.05f, 0.14f, 0.02f, pen.Shade(0.6f));
        return;
    case UiIcon::Back:
        pen.Tri({0.12f, 0.5f}, {0.46f, 0.18f}, {0.46f, 0.82f});
        pen.Box(0.4f, 0.4f, 0.46f, 0.2f, 0.05f);
        return;
    case UiIcon::Settings:
        Gear(pen);
        return;
    case UiIcon::Restart:
        // Sweeps 306 degrees, from -63 to 243, leaving a gap of 54 centred on the top; the arrow
        // head covers the end on the right.
        pen.Arc(0.5f, 0.52f, 0.3f, -kIconPi * 0.35f, kIconPi * 1.35f, 0.1f);
        pen.Tri({0.56f, 0.06f}, {0.84f, 0.26f}, {0.52f, 0.4f});
        return;
    case UiIcon::Home:
        pen.Tri({0.5f, 0.1f}, {0.08f, 0.5f}, {0.92f, 0.5f});
        // The walls start at 0.46, above the roof's base at 0.5, so the overlap leaves no seam.
        pen.Box(0.2f, 0.46f, 0.6f, 0.42f, 0.03f);
        pen.Box(0.42f, 0.62f, 0.16f, 0.26f, 0.02f, pen.Shade(0.55f));
        return;
    case UiIcon::Star:
        Star(pen);
        return;
    case UiIcon::Left:
        Chevron(pen, kIconPi);
        return;
    case UiIcon::Right:
        Chevron(pen, 0.0f);
        return;
    case UiIcon::Up:
        Chevron(pen, -kIconPi / 2.0f);
        return;
    case UiIcon::Down:
        Chevron(pen, kIconPi / 2.0f);
        return;
    case UiIcon::Close:
        pen.Line(0.24f, 0.24f, 0.76f, 0.76f, 0.12f);
        pen.Line(0.76f, 0.24f, 0.24f, 0.76f, 0.12f);
        return;
    case UiIcon::Check:
        pen.Line(0.2f, 0.52f, 0.42f, 0.74f, 0.12f);
        pen.Line(0.42f, 0.74f, 0.82f, 0.28f, 0.12f);
        return;
    case UiIcon::Gas:
        // A tall pedal with its grip ribs.
        pen.Box(0.28f, 0.08f, 0.44f, 0.84f, 0.1f);
        for (int i = 0; i < 4; ++i) {
            // The ribs start at 0.2, 0.37, 0.54 and 0.71; the last ends at 0.77, inside the
            // plate's end at 0.92.
            pen.Box(0.36f, 0.2f + 0.17f * static_cast<float>(i), 0.28f, 0.06f, 0.03f, pen.Shade(0.45f));
        }
        return;
    case UiIcon::Brake:
        pen.Box(0.14f, 0.26f, 0.72f, 0.48f, 0.1f);
        for (int i = 0; i < 3; ++i) {
            pen.Box(0.24f, 0.34f + 0.12f * static_cast<float>(i), 0.52f, 0.06f, 0.03f, pen.Shade(0.45f));
        }
        return;
    case UiIcon::Handbrake:
        pen.Ring(0.5f, 0.5f, 0.3f, 0.08f);
        // Two quarter arcs, 135 to 225 degrees on the left and -45 to 45 on the right, outside the
        // ring.
        pen.Arc(0.5f, 0.5f, 0.44f, kIconPi * 0.75f, kIconPi * 1.25f, 0.07f);
        pen.Arc(0.5f, 0.5f, 0.44f, -kIconPi * 0.25f, kIconPi * 0.25f, 0.07f);
        pen.Text("P", 0.42f);
        return;
    case UiIcon::Horn:
        pen.Box(0.1f, 0.4f, 0.14f, 0.2f, 0.02f);
        pen.Tri({0.2f, 0.5f}, {0.62f, 0.18f}, {0.62f, 0.82f});
        pen.Arc(0.6f, 0.5f, 0.18f, -kIconPi / 4.0f, kIconPi / 4.0f, 0.06f);
        pen.Arc(0.6f, 0.5f, 0.3f, -kIconPi / 4.0f, kIconPi / 4.0f, 0.06f);
        return;
    case UiIcon::Exit:
        pen.Frame(0.14f, 0.12f, 0.44f, 0.76f, 0.04f, 0.08f);
        pen.Box(0.42f, 0.45f, 0.3f, 0.1f, 0.03f);
        pen.Tri({0.92f, 0.5f}, {0.68f, 0.3f}, {0.68f, 0.7f});
        return;
    case UiIcon::Music:
        pen.Dot(0.34f, 0.72f, 0.14f);
        pen.Line(0.45f, 0.72f, 0.45f, 0.16f, 0.07f);
        pen.Line(0.45f, 0.16f, 0.76f, 0.28f, 0.09f);
        return;
    case UiIcon::Sound:
        Speaker(pen);
        return;
    case UiIcon::Wheel:
        // The rim, three spokes to the hub and a mark at the top, so a turn of it shows.
        pen.Ring(0.5f, 0.5f, 0.42f, 0.1f);
        pen.Line(0.5f, 0.5f, 0.13f, 0.56f, 0.09f);
        pen.Line(0.5f, 0.5f, 0.87f, 0.56f, 0.09f);
        pen.Line(0.5f, 0.5f, 0.5f, 0.88f, 0.09f);
        pen.Dot(0.5f, 0.5f, 0.11f);
        pen.Line(0.5f, 0.04f, 0.5f, 0.16f, 0.08f);
        return;
    case UiIcon::Pointer:
        // A broad head and a short shaft, so the way it points reads at a glance.
        pen.Tri({0.5f, 0.06f}, {0.14f, 0.5f}, {0.86f, 0.5f});
        pen.Line(0.5f, 0.46f, 0.5f, 0.86f, 0.2f);
        return;
    }
}

} // namespace engine::render_internal
