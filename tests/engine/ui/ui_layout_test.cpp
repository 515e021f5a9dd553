/*
 * Checks where widgets land on the screen, in what order they are drawn and which of them a point
 * hits. Objects are placed in reference units, the screen is set on the world, and rectangles are
 * then read in pixels, so an expected number is usually a placement times the canvas scale plus an
 * offset. No test steps a frame: a changed screen, anchor or active flag has to show in the very
 * next query. The second half switches the shared canvas to Fit mode, where insets, centring and
 * upright screens come into play.
 */
#include "engine/ui/image.h"
#include "engine/ui/ui_grid.h"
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
    // A match of 0 takes the width's ratio and 1 the height's; values between blend the
    // logarithms. For 1080 x 1920 the ratios are 0.5625 and 1.7778, and halfway in log space is
    // the root of their product, 1.0, where a plain average would give about 1.17. The empty
    // screen must give 1, not a zero scale.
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
    // The anchors span the panel's full width and its lower half, and size is added to that span:
    // x 100 + 10 = 110, width 800 - 20 = 780, y 200 + 200 = 400, height 200. At scale 0.5 this is
    // {55, 200, 390, 100}.
    layout.anchorMin = {0.0f, 0.5f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.position = {10, 0};
    layout.size = {-20, 0};
    auto& bare = world().CreateObject("Bare", &panel); // no UiRect: the parent's rectangle
    auto& text = label.AddComponent<engine::Text>();
    auto& fill = stretch.AddComponent<engine::Image>();
    auto& under = bare.AddComponent<engine::Image>();

    // Offsets add up in reference units before scaling: the label lies at 100 + 10 = 110 and 200 +
    // 20 = 220, which halves to 55 and 110.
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
    // Two ways of not being drawn: an inactive object here, and an active object with a disabled
    // widget below. Neither may leave an item in the list, or the count of four fails.
    auto& hiddenPanel = Place("Hidden", {0, 0, 10, 10}, &back);
    hiddenPanel.AddComponent<engine::Image>();
    hiddenPanel.SetActive(false);
    auto& disabled = Place("Disabled", {0, 0, 10, 10}, &back).AddComponent<engine::Image>();
    disabled.SetEnabled(false);

    auto& overlay = world().CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortOrder = 5;
    auto& dim = world().CreateObject("Dim", &overlay).AddComponent<engine::Image>();
    dim.sprite = "dim";
    // Created last but sorted first, so the test fails if canvases are drawn in the order they
    // were made.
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
    // Font sizes scale with the canvas like rectangles do: 40 units at scale 0.5 are 20 pixels.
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
    // The ghost is placed last and covers the whole canvas, so if it took part in hit tests it
    // would win at every point tried below.
    ghost.raycastTarget = false;
    auto& events = ProvideUiEvents();

    // The hit test reports the widget itself, here the label and not the button that owns it;
    // finding the button is left to the click handling.
    EXPECT_EQ(events.HitTest({150, 120}), &label) << "the label lies over the button";
    // The button spans x 100 to 300 and the cover 250 to 450, so 280 lies in both and the one
    // placed later wins.
    EXPECT_EQ(events.HitTest({280, 120}), &cover) << "the later panel lies over the button's right end";
    EXPECT_EQ(events.HitTest({10, 10}), nullptr)
        << "an image that is no raycast target lets the point through";
    EXPECT_EQ(events.HitTest({300, 120}), &cover);
    EXPECT_EQ(events.HitTest({99.5f, 120}), nullptr) << "left edge excluded below x";
}

// Where a control is drawn, found in the draw list by the widgets that drew it: the whole face of a
// button (its lip and face), not its caption's nor a focus ring's.
TEST_F(UiTest, TheDrawnBoundsOfAnObjectAreWhatItsOwnWidgetsDraw) {
    auto& button = AddButton("Play", {100, 100, 200, 80});
    auto& label = Place("Label", {20, 10, 160, 60}, &button.Owner()).AddComponent<engine::Text>();
    label.text = "Play";
    button.SetFocus(true); // its ring reaches past the face
    // One list serves all three queries below, so DrawnBounds works from the items it is given.
    // The label's offset of (20, 10) inside the button at (100, 100) gives its expected corner of
    // (120, 110).
    const std::vector<engine::UiDrawItem> items = engine::BuildUiDrawList(world());
    engine::Rect drawn;
    ASSERT_TRUE(engine::DrawnBounds(items, button.Owner(), drawn));
    EXPECT_EQ(drawn, (engine::Rect{100, 100, 200, 80}));
    ASSERT_TRUE(engine::DrawnBounds(items, label.Owner(), drawn));
    EXPECT_EQ(drawn, (engine::Rect{120, 110, 160, 60}));
    EXPECT_FALSE(engine::DrawnBounds(items, canvas(), drawn)) << "the canvas draws nothing itself";
}

} // namespace

namespace {

// Fixture for a canvas that fits its whole reference area into the free part of the screen, with a
// separate reference size for upright screens. RectOf and Listed get the same rectangle by two
// routes, the widget's own query and the layout list, so that tests can check that they agree.
class FittedCanvasTest : public UiTest {
protected:
    FittedCanvasTest() {
        auto& c = *canvas().GetComponent<engine::Canvas>();
        c.scaleMode = engine::CanvasScaleMode::Fit;
        c.portraitReferenceResolution = {1080, 1920};
    }
    engine::Rect RectOf(engine::Widget& w) {
        engine::Rect r;
        // A plain EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. After a failure the caller still gets a rectangle and the test runs on.
        EXPECT_TRUE(w.GetScreenRect(r));
        return r;
    }
    // The rectangle the layout list holds for `w`, which draws and takes presses.
    engine::Rect Listed(engine::Widget& w) {
        for (const engine::UiLayoutEntry& e : engine::LayoutUi(world())) {
            if (e.widget == &w) {
                return e.rect;
            }
        }
        ADD_FAILURE() << w.Owner().Name() << " is not laid out";
        return {};
    }
};

TEST_F(FittedCanvasTest, TheReferenceFitsInsideTheScreenLessItsInsetsAndIsCentred) {
    struct Row {
        const char* name;
        engine::Display screen;
        float bannerPx;
        engine::Rect area; // where the reference canvas lands
    };
    // The scale is the smaller of the two ratios, and what is left over is split evenly. Under the
    // 108 pixel banner 972 pixels of height remain, so the scale is 0.9, the width 1728 and the
    // left margin (1920 - 1728) / 2 = 96. In the portrait row the width limits the scale to 1, and
    // y is 75 + (2265 - 1920) / 2 = 247.5.
    const Row rows[] = {
        {"16:9", {1920, 1080}, 0, {0, 0, 1920, 1080}},
        {"16:9 under a banner: narrower, below it", {1920, 1080}, 108, {96, 108, 1728, 972}},
        {"21:9: bars left and right", {2560, 1080}, 0, {320, 0, 1920, 1080}},
        {"4:3: bars above and below", {1440, 1080}, 0, {0, 135, 1440, 810}},
        {"portrait: the portrait reference", {1080, 2340}, 75, {0, 247.5f, 1080, 1920}},
    };
    auto& probe = Place("Probe", {0, 0, 0, 0}).AddComponent<engine::Image>();
    auto& layout = *probe.Owner().GetComponent<engine::UiRect>();
    // Anchored to both corners with no size of its own, the probe takes exactly the area where the
    // reference canvas lands.
    layout.anchorMax = {1, 1};
    for (const Row& row : rows) {
        engine::Display screen = row.screen;
        screen.insets.top = row.bannerPx;
        world().Screen() = screen;
        EXPECT_EQ(RectOf(probe), row.area) << row.name;
        EXPECT_EQ(Listed(probe), row.area) << row.name;
    }
}

TEST_F(FittedCanvasTest, BackdropsCoverTheScreenCornersHugTheSafeAreaAndPortraitPlacementsApply) {
    engine::Display screen(2560, 1080);
    screen.insets.top = 60;
    world().Screen() = screen;
    auto& backdrop = Place("Backdrop", {0, 0, 0, 0}).AddComponent<engine::Panel>();
    auto& b = *backdrop.Owner().GetComponent<engine::UiRect>();
    b.anchorMax = {1, 1};
    // Measured against the screen instead of the fitted area, so the backdrop also covers the side
    // bars and the strip under the banner.
    b.relativeTo = engine::UiRelativeTo::Screen;
    auto& pause = AddButton("Pause", {-120, 20, 100, 100});
    auto& p = *pause.Owner().GetComponent<engine::UiRect>();
    // Anchored to the top right corner of the safe area: the offset of -120 and the width of 100
    // leave a gap of 20 units to the right edge.
    p.anchorMin = p.anchorMax = {1, 0};
    p.relativeTo = engine::UiRelativeTo::SafeArea;
    p.hasPortrait = true;
    p.portrait = {{0, 1}, {0, 1}, {20, -120}, {100, 100}}; // bottom-left when upright

    // The banner leaves 1020 of 1080 pixels, and the height is the tighter fit, since the width
    // alone would allow 2560 / 1920. The gap of 20 units is therefore about 18.9 pixels.
    const float scale = 1020.0f / 1080.0f;
    EXPECT_EQ(RectOf(backdrop), (engine::Rect{0, 0, 2560, 1080}));
    const engine::Rect corner = RectOf(pause);
    EXPECT_NEAR(corner.XMax(), 2560 - 20 * scale, 1e-3f) << "at the screen's right edge, not the layout's";
    EXPECT_NEAR(corner.y, 60 + 20 * scale, 1e-3f) << "below the banner";

    // The new screen has no insets and fits the portrait reference at scale 1, so the portrait
    // placement reads off directly: x 20 and y 1920 - 120 = 1800.
    world().Screen() = engine::Display(1080, 1920);
    EXPECT_EQ(RectOf(pause), (engine::Rect{20, 1800, 100, 100}));
}

TEST_F(FittedCanvasTest, AGridReflowsItsCellsToTheSpaceItHas) {
    auto& grid = Place("Grid", {0, 0, 0, 0});
    auto& g = *grid.GetComponent<engine::UiRect>();
    g.anchorMax = {1, 1};
    g.position = {100, 0};
    // Four cells with their gaps take 4 x 340 + 3 x 40 = 1480 units and a fifth would need 1860,
    // so 1720 holds four. On the upright screen two take 720, a third would need 1100, and there
    // are 880.
    g.size = {-200, 0}; // 1720 units across on a wide screen, 880 on an upright one
    auto& cells = grid.AddComponent<engine::UiGrid>();
    cells.cellSize = {340, 200};
    cells.spacing = {40, 40};
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 8; ++i) {
        buttons.push_back(&AddButton("Level" + std::to_string(i + 1), {0, 0, 10, 10}, &grid));
    }
    struct Row {
        const char* name;
        engine::Display screen;
        int columns;
    };
    const Row rows[] = {{"wide", {1920, 1080}, 4}, {"upright", {1080, 1920}, 2}};
    for (const Row& row : rows) {
        world().Screen() = row.screen;
        const engine::Rect first = RectOf(*buttons[0]);
        const engine::Rect next = RectOf(*buttons[1]);
        // The index equals the column count, so this is the first cell of the second row. Both
        // screens give scale 1, so steps in pixels equal units: 340 + 40 = 380 across and 200 + 40
        // = 240 down.
        const engine::Rect wrapped = RectOf(*buttons[static_cast<std::size_t>(row.columns)]);
        EXPECT_EQ(first.Size(), engine::Vec2(340, 200)) << row.name << ": the cell's size, not the child's";
        EXPECT_FLOAT_EQ(next.x - first.x, 380.0f) << row.name;
        EXPECT_FLOAT_EQ(wrapped.x, first.x) << row.name << ": the row wraps after " << row.columns;
        EXPECT_FLOAT_EQ(wrapped.y, first.y + 240.0f) << row.name;
        EXPECT_EQ(Listed(*buttons[3]), RectOf(*buttons[3])) << row.name;
    }

    // Too little height for the rows: every cell shrinks alike until the block fits.
    g.anchorMax = {1, 0};
    // With both anchors on the top edge the height is just the 300 given here, while two rows at
    // full size need 2 x 200 + 40 = 440. The cells must shrink, and the ratio check below makes
    // sure that they keep their shape.
    g.size = {-200, 300};
    world().Screen() = engine::Display(1920, 1080);
    const engine::Rect last = RectOf(*buttons[7]);
    EXPECT_LE(last.YMax(), 300.0f + 1e-3f);
    EXPECT_NEAR(last.width / last.height, 340.0f / 200.0f, 1e-4f);
    // Taken before the cell is hidden, because the next cell has to move into exactly this place.
    const engine::Rect second = RectOf(*buttons[1]);
    buttons[1]->Owner().SetActive(false); // a hidden cell closes up
    EXPECT_NEAR(RectOf(*buttons[2]).x, second.x, 1e-3f);
    EXPECT_NEAR(RectOf(*buttons[2]).y, second.y, 1e-3f);
}

} // namespace
