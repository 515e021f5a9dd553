/*
 * Turns pointer, key and pad input into clicks and hands them to buttons as they are drawn.
 * OnFrameBegin samples the input and queues clicks in screen pixels; OnGuiBegin moves that queue
 * into the pass, where Button takes the points back through the inverse matrix and consumes a
 * click it contains while adding to the draw list. OnGuiEnd drops the clicks left over and keeps
 * the buttons' screen rectangles, which steer the focus on later frames.
 */
#include "engine/gui/gui.h"

#include "engine/base/assert.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The inverse is cached for ToGui, so the matrix must be invertible: a scale of zero on either
// axis leaves no usable hit test.
void Gui::SetMatrix(const Mat4& matrix) {
    m_fitReference.reset();
    m_matrix = matrix;
    m_inverse = glm::inverse(matrix);
}

void Gui::SetMatrix(Vec2 scale) {
    Mat4 m(1.0f);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    SetMatrix(m);
}

void Gui::FitTo(const Display& screen, Vec2 reference) {
    SetMatrix(FitMatrix(screen, reference));
    // Set after SetMatrix, which clears m_fitReference; the other way round the fit would be
    // forgotten at once.
    m_fitReference = Rect{0.0f, 0.0f, reference.x, reference.y};
    m_fitScreen = Rect{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Vec2 Gui::ToGui(Vec2 screenPoint) const {
    Vec4 p = m_inverse * Vec4(screenPoint.x, screenPoint.y, 0.0f, 1.0f);
    return {p.x, p.y};
}

Rect Gui::ToScreen(const Rect& rect) const {
    Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.XMax(), rect.y}, {rect.x, rect.YMax()}, {rect.XMax(), rect.YMax()}};
    // Taking the extremes of all four corners keeps the size positive under a flip or rotation: x
    // from 10 to 30 under a scale of -1 gives -30 to -10, width 20.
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
    // With a 100 x 100 reference on a 1000 x 500 screen without insets, a full-layout box would
    // map to x 250 to 750; here it gets 0 to 1000. Buttons keep their mapped bounds, since focus
    // clicks aim at the centre of those.
    if (!isButton && m_fitReference && rect.x <= m_fitReference->x && rect.y <= m_fitReference->y &&
        rect.XMax() >= m_fitReference->XMax() && rect.YMax() >= m_fitReference->YMax()) {
        item.screenRect = m_fitScreen;
    }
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
    // One click is consumed per call, so a second one at the same place stays for a button drawn
    // later in the pass.
    auto it = std::find_if(m_pass.begin(), m_pass.end(), [&](const Click& c) {
        return rect.Contains(ToGui(c.press)) && rect.Contains(ToGui(c.release));
    });
    if (it != m_pass.end()) {
        clicked = true;
        m_pass.erase(it);
    }
    GuiState state = GuiState::Normal;
    // Tests where the press began, not where the pointer is now: a button stays Active when the
    // pointer slides off it, though a release out there is no click.
    if (m_pointerHeld && m_pressPoint && rect.Contains(ToGui(*m_pressPoint))) {
        state = GuiState::Active;
        if (m_pressByTouch && !m_pressFelt && m_haptics) {
            m_pressFelt = true;
            m_haptics->Play(kButtonPressHaptic);
        }
    } else if (rect.Contains(ToGui(m_pointer))) {
        state = GuiState::Hover;
    }
    GuiDrawItem item = MakeItem(true, rect, caption, style, state);
    // The counter gives this button's index in pass order, the same order in which OnGuiEnd fills
    // m_lastButtons; a focus of -1 matches no button.
    item.focused = m_buttonsThisPass++ == m_focus;
    m_drawList.push_back(std::move(item));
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
    // Does nothing if Input has already sampled this frame; otherwise it makes the state below
    // current.
    input->SampleFrame(world.Clock().FrameCount());
    // Input counts y up from the bottom; the GUI counts it down from the top.
    Vec2 p = input->MousePosition();
    m_pointer = Vec2(p.x, static_cast<float>(world.Screen().height) - p.y);
    if (input->GetMouseButtonDown(0)) {
        m_pressPoint = m_pointer;
        m_pressByTouch = input->IsPointerPressByTouch();
        m_pressFelt = false;
        m_focus = -1;
    }
    if (input->GetKeyDown(Key::Up) || input->GetPadButtonDown(PadButton::DpadUp)) {
        MoveFocus({0.0f, -1.0f});
    }
    if (input->GetKeyDown(Key::Down) || input->GetPadButtonDown(PadButton::DpadDown)) {
        MoveFocus({0.0f, 1.0f});
    }
    if (input->GetKeyDown(Key::Left) || input->GetPadButtonDown(PadButton::DpadLeft)) {
        MoveFocus({-1.0f, 0.0f});
    }
    if (input->GetKeyDown(Key::Right) || input->GetPadButtonDown(PadButton::DpadRight)) {
        MoveFocus({1.0f, 0.0f});
    }
    // Comes after the arrows, so a move and a Return in one frame click the newly focused button.
    // The rectangles are in pixels, as InjectClick expects.
    if ((input->GetKeyDown(Key::Return) || input->GetPadButtonDown(PadButton::A)) && m_focus >= 0 &&
        m_focus < static_cast<int>(m_lastButtons.size())) {
        const Rect& r = m_lastButtons[static_cast<std::size_t>(m_focus)];
        InjectClick({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    m_pointerHeld = input->GetMouseButton(0);
    if (input->GetMouseButtonUp(0) && m_pressPoint) {
        m_pending.push_back(Click{*m_pressPoint, m_pointer});
        m_pressPoint.reset();
    }
}

// With no valid focus, any direction picks the first button drawn; with nothing that way, the
// focus stays put.
void Gui::MoveFocus(Vec2 direction) {
    if (m_lastButtons.empty()) {
        m_focus = -1;
        return;
    }
    if (m_focus < 0 || m_focus >= static_cast<int>(m_lastButtons.size())) {
        m_focus = 0;
        return;
    }
    const auto centre = [](const Rect& r) { return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f); };
    const Vec2 from = centre(m_lastButtons[static_cast<std::size_t>(m_focus)]);
    float best = INFINITY;
    for (std::size_t i = 0; i < m_lastButtons.size(); ++i) {
        const Vec2 d = centre(m_lastButtons[i]) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        if (static_cast<int>(i) == m_focus || along <= 1.0f) {
            continue;
        }
        // Sideways distance counts double. Moving right, a button 100 across and level scores 100,
        // while one 60 across and 30 down scores 60 + 2 * 30 = 120 and loses. Ties go to the one
        // drawn first.
        const float score = along + 2.0f * std::abs(d.x * direction.y - d.y * direction.x);
        if (score < best) {
            best = score;
            m_focus = static_cast<int>(i);
        }
    }
}

Mat4 FitMatrix(const Display& screen, Vec2 reference) {
    const ScreenInsets& in = screen.insets;
    // The floors of 1 keep the scale positive and the divisions defined when insets swallow the
    // screen or the reference is zero.
    const float w = std::max(1.0f, static_cast<float>(screen.width) - in.left - in.right);
    const float h = std::max(1.0f, static_cast<float>(screen.height) - in.top - in.bottom);
    const float scale = std::min(w / std::max(reference.x, 1.0f), h / std::max(reference.y, 1.0f));
    Mat4 m(1.0f);
    m[0][0] = scale;
    m[1][1] = scale;
    m[3][0] = in.left + (w - reference.x * scale) * 0.5f;
    m[3][1] = in.top + (h - reference.y * scale) * 0.5f;
    return m;
}

void Gui::OnGuiBegin(World& world) {
    m_haptics = world.Find<Haptics>();
    m_inPass = true;
    m_buttonsThisPass = 0;
    SetMatrix(Mat4(1.0f));
    m_drawList.clear();
    // Clicks injected during the pass land in m_pending and so wait for the next one.
    m_pass.swap(m_pending);
    m_pending.clear();
}

void Gui::OnGuiEnd(World&) {
    m_inPass = false;
    m_lastButtons.clear();
    for (const GuiDrawItem& item : m_drawList) {
        if (item.isButton) {
            m_lastButtons.push_back(item.screenRect);
        }
    }
    if (m_focus >= static_cast<int>(m_lastButtons.size())) {
        m_focus = -1; // the screen changed under the focus
    }
    m_pass.clear();
    m_haptics = nullptr;
}

} // namespace engine
