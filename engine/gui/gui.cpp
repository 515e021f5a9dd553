#include "engine/gui/gui.h"

#include "engine/base/assert.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Gui::SetMatrix(const Mat4& matrix) {
    m_matrix = matrix;
    m_inverse = glm::inverse(matrix);
}

void Gui::SetMatrix(Vec2 scale) {
    Mat4 m(1.0f);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    SetMatrix(m);
}

Vec2 Gui::ToGui(Vec2 screenPoint) const {
    Vec4 p = m_inverse * Vec4(screenPoint.x, screenPoint.y, 0.0f, 1.0f);
    return {p.x, p.y};
}

Rect Gui::ToScreen(const Rect& rect) const {
    Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.XMax(), rect.y}, {rect.x, rect.YMax()}, {rect.XMax(), rect.YMax()}};
    Vec2 lo{INFINITY}, hi{-INFINITY};
    for (Vec2 c : corners) {
        Vec4 p = m_matrix * Vec4(c.x, c.y, 0.0f, 1.0f);
        lo = glm::min(lo, Vec2(p.x, p.y));
        hi = glm::max(hi, Vec2(p.x, p.y));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

GuiDrawItem Gui::MakeItem(bool isButton, const Rect& rect, std::string_view caption, const GuiStyle& style,
                          GuiState state) const {
    GuiDrawItem item;
    item.isButton = isButton;
    item.rect = rect;
    item.screenRect = ToScreen(rect);
    item.caption = std::string(caption);
    item.state = state;
    item.look = style.For(state);
    item.fontSizePx = static_cast<float>(style.fontSize) * std::abs(m_matrix[1][1]);
    item.alignment = style.alignment;
    return item;
}

void Gui::Box(const Rect& rect, std::string_view caption, const GuiStyle& style) {
    ENGINE_ASSERT(m_inPass, "Gui::Box outside a GUI pass: call it from a component's OnGUI");
    m_drawList.push_back(MakeItem(false, rect, caption, style, GuiState::Normal));
}

bool Gui::Button(const Rect& rect, std::string_view caption, const GuiStyle& style) {
    ENGINE_ASSERT(m_inPass, "Gui::Button outside a GUI pass: call it from a component's OnGUI");
    bool clicked = false;
    auto it = std::find_if(m_pass.begin(), m_pass.end(), [&](const Click& c) {
        return rect.Contains(ToGui(c.press)) && rect.Contains(ToGui(c.release));
    });
    if (it != m_pass.end()) {
        clicked = true;
        m_pass.erase(it);
    }
    GuiState state = GuiState::Normal;
    if (m_pointerHeld && m_pressPoint && rect.Contains(ToGui(*m_pressPoint))) {
        state = GuiState::Active;
    } else if (rect.Contains(ToGui(m_pointer))) {
        state = GuiState::Hover;
    }
    m_drawList.push_back(MakeItem(true, rect, caption, style, state));
    return clicked;
}

void Gui::InjectClick(Vec2 screenPoint) {
    m_pending.push_back(Click{screenPoint, screenPoint});
}

void Gui::OnFrameBegin(World& world) {
    Input* input = world.Find<Input>();
    if (!input) {
        return;
    }
    input->SampleFrame(world.Clock().FrameCount());
    // Input counts y up from the bottom; the GUI counts it down from the top.
    Vec2 p = input->MousePosition();
    m_pointer = Vec2(p.x, static_cast<float>(world.Screen().height) - p.y);
    if (input->GetMouseButtonDown(0)) {
        m_pressPoint = m_pointer;
    }
    m_pointerHeld = input->GetMouseButton(0);
    if (input->GetMouseButtonUp(0) && m_pressPoint) {
        m_pending.push_back(Click{*m_pressPoint, m_pointer});
        m_pressPoint.reset();
    }
}

void Gui::OnGuiBegin(World&) {
    m_inPass = true;
    SetMatrix(Mat4(1.0f));
    m_drawList.clear();
    m_pass.swap(m_pending);
    m_pending.clear();
}

void Gui::OnGuiEnd(World&) {
    m_inPass = false;
    m_pass.clear();
}

} // namespace engine
