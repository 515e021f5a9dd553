#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "tests/engine/ui/ui_test_support.h"

#include <cmath>

namespace {

using uitest::UiTest;

TEST_F(UiTest, CanvasScalesTheReferenceCanvasToTheScreen) {
    struct Row {
        engine::Display screen;
        float match;
        float scale;
        const char* why;
    };
    const Row rows[] = {
        {{1920, 1080}, 0.5f, 1.0f, "the reference size itself"},
        {{960, 540}, 0.5f, 0.5f, "half size on both axes"},
        {{3840, 2160}, 0.0f, 2.0f, "matching the width"},
        {{1080, 1920}, 0.0f, 0.5625f, "portrait, matching the width"},
        {{1080, 1920}, 1.0f, 1.7777778f, "portrait, matching the height"},
        {{1080, 1920}, 0.5f, 1.0f, "portrait, halfway in log space"},
        {{0, 0}, 0.5f, 1.0f, "no screen yet"},
    };
    engine::Canvas canvasType;
    for (const Row& row : rows) {
        canvasType.matchWidthOrHeight = row.match;
        EXPECT_NEAR(canvasType.ScaleFactor(row.screen), row.scale, 1e-5f) << row.why;
    }
}

TEST_F(UiTest, RectanglesNestInsideTheirParentsAtTheCanvasScale) {
    world().Screen() = engine::Display{960, 540}; // scale 0.5
    auto& panel = Place("Panel", {100, 200, 800, 400});
    auto& label = Place("Label", {10, 20, 300, 60}, &panel);
    auto& stretch = world().CreateObject("Stretch", &panel);
    auto& layout = stretch.AddComponent<engine::UiRect>();
    layout.anchorMin = {0.0f, 0.5f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.position = {10, 0};
    layout.size = {-20, 0};
    auto& bare = world().CreateObject("Bare", &panel); // no UiRect: the parent's rectangle
    auto& text = label.AddComponent<engine::Text>();
    auto& fill = stretch.AddComponent<engine::Image>();
    auto& under = bare.AddComponent<engine::Image>();

    engine::Rect r;
    ASSERT_TRUE(text.GetScreenRect(r));
    EXPECT_EQ(r, (engine::Rect{55, 110, 150, 30}));
    ASSERT_TRUE(fill.GetScreenRect(r));
    EXPECT_EQ(r, (engine::Rect{55, 200, 390, 100}));
    ASSERT_TRUE(under.GetScreenRect(r));
    EXPECT_EQ(r, (engine::Rect{50, 100, 400, 200}));

    auto& loose = world().CreateObject("Loose").AddComponent<engine::Image>();
    EXPECT_FALSE(loose.GetScreenRect(r)) << "no canvas above it";
}

TEST_F(UiTest, DrawListFollowsSortOrderAndHierarchyAndSkipsWhatIsHidden) {
    auto& back = Place("Back", {0, 0, 1920, 1080});
    back.AddComponent<engine::Panel>().color = engine::Color::Black();
    auto& label = Place("Title", {100, 50, 400, 80}, &back);
    auto& title = label.AddComponent<engine::Text>();
    title.text = "Level 3";
    title.fontSize = 40;
    auto& hiddenPanel = Place("Hidden", {0, 0, 10, 10}, &back);
    hiddenPanel.AddComponent<engine::Image>();
    hiddenPanel.SetActive(false);
    auto& disabled = Place("Disabled", {0, 0, 10, 10}, &back).AddComponent<engine::Image>();
    disabled.SetEnabled(false);

    auto& overlay = world().CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortOrder = 5;
    auto& dim = world().CreateObject("Dim", &overlay).AddComponent<engine::Image>();
    dim.sprite = "dim";
    auto& under = world().CreateObject("Under");
    under.AddComponent<engine::Canvas>().sortOrder = -1;
    world().CreateObject("Floor", &under).AddComponent<engine::Image>().color = engine::Color::Red();

    world().Screen() = engine::Display{960, 540};
    auto items = engine::BuildUiDrawList(world());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].color, engine::Color::Red()) << "the canvas of sort order -1 first";
    EXPECT_EQ(items[1].color, engine::Color::Black());
    EXPECT_EQ(items[1].rect, (engine::Rect{0, 0, 960, 540}));
    EXPECT_EQ(items[2].kind, engine::UiDrawKind::Text);
    EXPECT_EQ(items[2].text, "Level 3");
    EXPECT_FLOAT_EQ(items[2].fontSizePx, 20.0f);
    EXPECT_EQ(items[2].rect, (engine::Rect{50, 25, 200, 40}));
    EXPECT_EQ(items[3].kind, engine::UiDrawKind::Image);
    EXPECT_EQ(items[3].sprite, "dim");

    overlay.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(engine::BuildUiDrawList(world()).size(), 3u) << "a disabled canvas hides its layout";
}

TEST_F(UiTest, HitTestFindsTheTopmostRaycastTarget) {
    auto& button = AddButton("Play", {100, 100, 200, 80});
    auto& label = Place("Label", {0, 0, 200, 80}, &button.Owner()).AddComponent<engine::Text>();
    label.text = "Play";
    auto& cover = Place("Cover", {250, 100, 200, 80}).AddComponent<engine::Panel>();
    auto& ghost = Place("Ghost", {0, 0, 1920, 1080}).AddComponent<engine::Image>();
    ghost.raycastTarget = false;
    auto& events = ProvideUiEvents();

    EXPECT_EQ(events.HitTest({150, 120}), &label) << "the label lies over the button";
    EXPECT_EQ(events.HitTest({280, 120}), &cover) << "the later panel lies over the button's right end";
    EXPECT_EQ(events.HitTest({10, 10}), nullptr)
        << "an image that is no raycast target lets the point through";
    EXPECT_EQ(events.HitTest({300, 120}), &cover);
    EXPECT_EQ(events.HitTest({99.5f, 120}), nullptr) << "left edge excluded below x";
}

} // namespace
