// The overlay's primitives on ImGui's background draw list: what the UI, the GUI, the icons and
// the platform overlays are drawn from.

#include "engine/base/assert.h"
#include "engine/render/renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace engine {

namespace {

// Packs the colour into ImGui's 32-bit form, 8 bits a channel; a channel outside 0 to 1 is clamped
// on the way, so 1.4 comes out as 1.
ImU32 ToImGui(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Overlay coordinates are drawable pixels; ImGui works in window points (equal except on high-DPI).
ImVec2 PixelsToImGui(float x, float y) {
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    // At a scale of 2, pixel 300 becomes point 150. The floor keeps the division finite should the
    // reported scale be zero.
    return ImVec2(x / std::max(scale.x, 1e-4f), y / std::max(scale.y, 1e-4f));
}

ImVec2 Point(Vec2 p) {
    return PixelsToImGui(p.x, p.y);
}

// Lengths without a direction (radii, rounding, line widths) go by the horizontal scale alone.
float Length(float pixels) {
    return PixelsToImGui(pixels, 0.0f).x;
}

// A face counts as bold by the first four letters of its config name, case included; a font
// without config data counts as regular.
bool IsBold(const ImFont* font) {
    return font->ConfigData && std::strncmp(font->ConfigData->Name, "bold", 4) == 0;
}

// The baked font of the face asked for nearest above the size asked for, so text is scaled down
// rather than up; the other face where the window baked none of this one.
ImFont* FontFor(float sizePoints, bool bold) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* best = nullptr;
    // The second pass runs only if the first found no font of the face, and then accepts either
    // face.
    for (int pass = 0; pass < 2 && !best; ++pass) {
        for (ImFont* font : atlas->Fonts) {
            if (pass == 0 && IsBold(font) != bold) {
                continue;
            }
            // Works in whatever order the fonts were baked: below the size asked for the choice
            // climbs, above it the choice shrinks towards it. With 16, 24 and 48 baked and 20
            // asked for, 16 gives way to 24 and 48 is passed over; asked for 60, it ends on 48.
            if (!best || (best->FontSize < sizePoints && font->FontSize > best->FontSize) ||
                (font->FontSize >= sizePoints && font->FontSize < best->FontSize)) {
                best = font;
            }
        }
    }
    return best ? best : ImGui::GetFont();
}

ImDrawList* List() {
    ENGINE_ASSERT(
        ImGui::GetCurrentContext(),
        "overlay drawing needs the window's ImGui frame: call it between Window::BeginFrame and EndFrame");
    return ImGui::GetBackgroundDrawList();
}

// Takes the radius in drawable pixels, not points: 10 gives 6, raised to 12; 50 gives 30; 200
// gives 120, held at 64.
int Segments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.6f), 12, 64);
}

} // namespace

void Renderer::DrawRect(PixelRect rect, Color color, float roundingPixels) {
    ImDrawList* list = List();
    list->AddRectFilled(PixelsToImGui(rect.x, rect.y),
                        PixelsToImGui(rect.x + rect.width, rect.y + rect.height), ToImGui(color),
                        Length(roundingPixels));
}

void Renderer::DrawRectOutline(PixelRect rect, Color color, float roundingPixels, float thicknessPixels) {
    ImDrawList* list = List();
    // ImGui strokes on the edge; inset by half the line so the ring stays inside the rectangle.
    const float half = thicknessPixels * 0.5f;
    list->AddRect(PixelsToImGui(rect.x + half, rect.y + half),
                  PixelsToImGui(rect.x + rect.width - half, rect.y + rect.height - half), ToImGui(color),
                  Length(std::max(0.0f, roundingPixels - half)), 0, Length(thicknessPixels));
}

void Renderer::DrawCircle(Vec2 centre, float radius, Color color) {
    List()->AddCircleFilled(Point(centre), Length(radius), ToImGui(color), Segments(radius));
}

void Renderer::DrawCircleOutline(Vec2 centre, float radius, Color color, float thicknessPixels) {
    List()->AddCircle(Point(centre), Length(radius), ToImGui(color), Segments(radius),
                      Length(thicknessPixels));
}

void Renderer::DrawTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    List()->AddTriangleFilled(Point(a), Point(b), Point(c), ToImGui(color));
}

// The points must go round a convex outline in order; with fewer than three ImGui fills nothing.
void Renderer::DrawConvexPolygon(const Vec2* points, int count, Color color) {
    ImVector<ImVec2> corners;
    corners.reserve(count);
    for (int i = 0; i < count; ++i) {
        corners.push_back(Point(points[i]));
    }
    List()->AddConvexPolyFilled(corners.Data, corners.Size, ToImGui(color));
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color color, float thicknessPixels) {
    List()->AddLine(Point(a), Point(b), ToImGui(color), Length(thicknessPixels));
}

void Renderer::DrawArc(Vec2 centre, float radius, float fromRadians, float toRadians, Color color,
                       float thicknessPixels) {
    ImDrawList* list = List();
    list->PathClear();
    list->PathArcTo(Point(centre), Length(radius), fromRadians, toRadians, Segments(radius));
    list->PathStroke(ToImGui(color), 0, Length(thicknessPixels));
}

void Renderer::DrawText(Vec2 position, std::string_view text, Color color, float sizePixels, bool bold) {
    ImDrawList* list = List();
    // The size goes by the vertical scale here and in MeasureText, and both choose through
    // FontFor, so a line is drawn in the font it was measured in.
    const float size = PixelsToImGui(0.0f, sizePixels).y;
    list->AddText(FontFor(size, bold), size, Point(position), ToImGui(color), text.data(),
                  text.data() + text.size());
}

Vec2 Renderer::MeasureText(std::string_view text, float sizePixels, bool bold) const {
    // Called for its check that a frame is open; the list itself is not used.
    List();
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const float size = PixelsToImGui(0.0f, sizePixels).y;
    const ImVec2 extent =
        FontFor(size, bold)->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // Back from ImGui's points to drawable pixels, the unit callers lay out in.
    return Vec2(extent.x * scale.x, extent.y * scale.y);
}

} // namespace engine
