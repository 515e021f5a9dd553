// Swipe and tap input: the swipe table with its open bounds and the first-touch rule, the
// tap-hold box and its clamps, and how the three find the current level.

#include "controls/InputController.h"
#include "controls/MovementController.h"
#include "controls/SwipeDetection.h"
#include "play/GameManager.h"
#include "play/LevelProperties.h"
#include "play/level_flow.h"
#include "tests/controls/controls_fixture.h"

#include <cmath>

namespace {

using controlstest::Near;
using engine::Vec2;
using engine::Vec3;

// A gameplay scene's bones: a GameManager with two levels, whose objects stay inactive (a level
// object's activation places the bus, which these tests do not need).
class LevelInput : public controlstest::ControlsTest {
protected:
    // Plays the second level, so a component that finds its level by the flow's index can be told
    // from one that just takes the first in the list.
    LevelInput() {
        manager = &world().CreateObject("GameManager").AddComponent<GameManager>();
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& level = world().CreateObject("Level" + std::to_string(i + 1));
            // Switched off before LevelProperties is added, so that adding it does not activate
            // the level.
            level.SetActive(false);
            manager->levels.emplace_back(&level.AddComponent<LevelProperties>());
        }
        Play(1);
    }

    // The level flow playing level `index` of the list, as a (re)load of the scene leaves it.
    void Play(int index) {
        // Unloading comes first so that a second call in the same test starts from a clean flow.
        // The index is passed on unchecked, which lets a test play a level the list does not have.
        LevelFlow& flow = LevelFlow::In(world());
        flow.OnSceneUnloading(world());
        flow.BeginLoading();
        flow.StartLevel(index);
    }

    // Needs a live manager and an index within its list, as neither is checked.
    LevelProperties* Level(int i) const { return manager->levels[static_cast<std::size_t>(i)].Get(); }

    // The step lets the component find its level and begin watching before the caller sends a
    // touch or reads it.
    SwipeDetection& MakeSwipe() {
        auto& swipe = world().CreateObject("Swipe").AddComponent<SwipeDetection>();
        world().Step();
        return swipe;
    }
    // One stroke of finger `finger`, down at `from` and up at `to` two frames later.
    void Stroke(Vec2 from, Vec2 to, int finger = 0) {
        // Down, move and lift each get a frame of their own, so the detection meets them as
        // separate phases of the touch.
        script().TouchBegin(finger, from);
        world().Step();
        script().TouchMove(finger, to);
        world().Step();
        script().TouchEnd(finger, to);
        world().Step();
        world().Step(); // the ended touch is gone
    }
    // Swipes are seen through the log, so this counts the lines equal to the whole text; a line
    // that merely contains it does not count.
    int Count(const char* line) const {
        int n = 0;
        for (const std::string& text : LogTexts()) {
            n += text == line ? 1 : 0;
        }
        return n;
    }

    GameManager* manager = nullptr;
};

TEST_F(LevelInput, SwipeFindsTheCurrentLevelAndStartsWatching) {
    SwipeDetection& swipe = MakeSwipe();
    EXPECT_TRUE(swipe.CheckSwipe);
    EXPECT_EQ(swipe.levelProperties.Get(), Level(1));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LevelInput, SwipeTable) {
    // A stroke of (1, root3) has length 2, since 1 + 3 = 4, and so normalises to an x of 0.5,
    // right on the bound.
    const float root3 = std::sqrt(3.0f);
    struct Row {
        const char* why;
        Vec2 from;
        Vec2 to;
        int ups;
        int downs;
    };
    // The plain strokes are far from the bound: (10, 200) normalises to an x of about 0.05 and
    // counts as up, while (200, 10) gives about 0.999 and counts as nothing.
    const Row rows[] = {
        {"up the screen", {100, 100}, {110, 300}, 1, 0},
        {"sideways has no reaction", {100, 100}, {300, 110}, 0, 0},
        {"a tap without movement", {100, 100}, {100, 100}, 0, 0},
        {"x exactly 0.5 is outside the open bound", {0, 0}, {1, root3}, 0, 0},
        {"x exactly -0.5 too", {0, 0}, {-1, root3}, 0, 0},
        {"x exactly 0.5 going down", {0, 0}, {1, -root3}, 0, 0},
        {"down the screen", {100, 300}, {110, 100}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row needs a new world: the counts are taken from zero, and a down swipe would end
        // the watching for the rows after it. This also drops what the constructor made, so the
        // input, the manager and a level are built again below.
        ResetWorld();
        world().Provide<engine::Input>(std::make_unique<engine::Input>());
        manager = &world().CreateObject("GameManager").AddComponent<GameManager>();
        Play(0);
        engine::SceneObject& level = world().CreateObject("Level1");
        level.SetActive(false);
        // The level has to be in the list before MakeSwipe, whose step looks it up.
        manager->levels.emplace_back(&level.AddComponent<LevelProperties>());
        SwipeDetection& swipe = MakeSwipe();
        auto& script = world().Get<engine::Input>().Script();
        script.TouchBegin(0, row.from);
        world().Step();
        script.TouchMove(0, row.to);
        world().Step();
        script.TouchEnd(0, row.to);
        world().Step();
        if (std::fabs(std::fabs(row.to.x - row.from.x) - 1.0f) < 1e-6f) {
            // The edge rows are about the bound itself: the stroke must normalise to exactly +-0.5.
            ASSERT_EQ(std::fabs(swipe.CurrentSwipe().x), 0.5f);
        }
        EXPECT_EQ(Count("up swipe"), row.ups);
        EXPECT_EQ(Count("down swipe"), row.downs);
        // Only a down swipe ends the watching; an up swipe or an unclassified stroke leaves it on.
        EXPECT_EQ(swipe.CheckSwipe, row.downs == 0);
        // The presses are kept as raw screen positions; only the swipe between them is normalised.
        EXPECT_EQ(swipe.FirstPress(), row.from);
        EXPECT_EQ(swipe.SecondPress(), row.to);
    }
}

TEST_F(LevelInput, UpSwipesKeepWatchingAndADownSwipeEndsIt) {
    SwipeDetection& swipe = MakeSwipe();
    Stroke({100, 100}, {110, 300});
    Stroke({100, 100}, {90, 300});
    EXPECT_EQ(Count("up swipe"), 2);
    Stroke({100, 300}, {110, 100});
    EXPECT_EQ(Count("down swipe"), 1);
    EXPECT_FALSE(swipe.CheckSwipe);
    // The same two strokes as before, now without effect: both counts stay where the down swipe
    // left them.
    Stroke({100, 100}, {110, 300});
    Stroke({100, 300}, {110, 100});
    EXPECT_EQ(Count("up swipe"), 2);
    EXPECT_EQ(Count("down swipe"), 1);
}

TEST_F(LevelInput, OnlyTheFirstTouchCounts) {
    MakeSwipe();
    // Finger 0 holds still while finger 1 strokes up and lifts: nothing.
    script().TouchBegin(0, {500, 500});
    world().Step();
    // Finger 1 makes a full up stroke here, which would count if it were the first touch.
    Stroke({100, 100}, {110, 300}, 1);
    EXPECT_EQ(Count("up swipe"), 0);
    // Finger 0's own stroke, lifted with finger 1 down, is the one classified.
    script().TouchBegin(1, {800, 800});
    world().Step();
    // Measured from finger 0's press at (500, 500), this is (10, -400), a down swipe, although
    // finger 1 is still on the screen.
    script().TouchMove(0, {510, 100});
    world().Step();
    script().TouchEnd(0, {510, 100});
    world().Step();
    EXPECT_EQ(Count("down swipe"), 1);
}

TEST_F(LevelInput, CancelledTouchIsIgnored) {
    SwipeDetection& swipe = MakeSwipe();
    script().TouchBegin(0, {100, 300});
    world().Step();
    script().TouchMove(0, {100, 100});
    world().Step();
    // The path so far is that of a down swipe, so only the cancel in place of a lift keeps it from
    // being counted and from ending the watching.
    script().TouchCancel(0);
    world().Step();
    world().Step();
    EXPECT_EQ(Count("down swipe"), 0);
    EXPECT_TRUE(swipe.CheckSwipe);
}

TEST_F(LevelInput, TapHoldBox) {
    struct Row {
        const char* why;
        Vec3 start;
        Vec2 pos;
        Vec3 expected;
    };
    // The step is 0.04 per unit of the tap's position, added to x and taken from y. From (0, 1.3)
    // a tap at (10, 7.5) leads to x 0 + 0.4 and y 1.3 - 0.3, then the clamps give 0.1 and 1.1. A
    // start outside the box skips the step and is only clamped, so x 0.5 becomes 0.1 while y stays
    // 1.3. z is never touched.
    const Row rows[] = {
        {"moves to (0.4, 1.0), then both clamp", {0.0f, 1.3f, 2.0f}, {10.0f, 7.5f}, {0.1f, 1.1f, 2.0f}},
        {"outside the box: only the clamp", {0.5f, 1.3f, 2.0f}, {10.0f, 7.5f}, {0.1f, 1.3f, 2.0f}},
        {"a small move stays inside", {0.0f, 1.3f, 2.0f}, {1.0f, -2.5f}, {0.04f, 1.4f, 2.0f}},
        {"the box edge counts as inside", {-0.25f, 1.6f, 0.0f}, {2.5f, 2.5f}, {-0.15f, 1.5f, 0.0f}},
        {"below and left of the box", {-3.0f, 0.0f, 7.0f}, {0.0f, 0.0f}, {-0.25f, 1.1f, 7.0f}},
    };
    auto& mover = world().CreateObject("Tool").AddComponent<MovementController>();
    // Without this OnTapHold does nothing, not even the clamp.
    mover.actionRequired = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // One mover serves all the rows, so each sets its own start.
        mover.GetTransform().SetPosition(row.start);
        mover.OnTapHold(row.pos);
        EXPECT_TRUE(Near(mover.GetTransform().Position(), row.expected, 1e-5f));
    }
}

TEST_F(LevelInput, TapHoldWaitsForActionRequired) {
    auto& mover = world().CreateObject("Tool").AddComponent<MovementController>();
    EXPECT_EQ(mover.speedModifier, -0.04f);
    EXPECT_EQ(mover.toolOption, MovementController::ToolOption::option1);
    // Far outside the box, so a clamp alone would move it: staying put exactly shows that both the
    // step and the clamp wait for the flag.
    mover.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
    mover.OnTapHold({10.0f, 7.5f});
    EXPECT_EQ(mover.GetTransform().Position(), Vec3(5.0f, 5.0f, 5.0f));
}

TEST_F(LevelInput, TapReceiversFindTheCurrentLevel) {
    auto& mover = world().CreateObject("Tool").AddComponent<MovementController>();
    // The two differ in when they look: the mover has its level as soon as it is added, the
    // receiver only once a frame is stepped.
    EXPECT_EQ(mover.Level(), Level(1)); // on activation
    auto& receiver = world().CreateObject("Taps").AddComponent<InputController>();
    EXPECT_EQ(receiver.Level(), nullptr);
    world().Step(); // before the first frame
    EXPECT_EQ(receiver.Level(), Level(1));
    receiver.OnTapBegan({1, 2});
    receiver.OnTapHold({1, 2});
    receiver.OnTapEnd();
    EXPECT_EQ(ErrorCount(), 0);

    // Found again each time it is activated.
    Play(0);
    // The lookup belongs to activation, so the mover is switched off and on to pick up the level
    // now played.
    mover.SetEnabled(false);
    mover.SetEnabled(true);
    EXPECT_EQ(mover.Level(), Level(0));
}

TEST_F(LevelInput, LevelOutsideTheListIsAnErrorOfThatComponent) {
    // Index 5 in a list of two: the component is left without a level and logs an error naming
    // itself, its object and the index.
    Play(5);
    SwipeDetection& swipe = MakeSwipe();
    EXPECT_EQ(swipe.levelProperties.Get(), nullptr);
    EXPECT_TRUE(swipe.CheckSwipe); // it still watches
    EXPECT_TRUE(LogContains("SwipeDetection on \"Swipe\": level 5 is outside the level list of 2"));
    // The manager is gone for lookups at once, with no step in between. The fixture's pointer to
    // it, and so Level(), must not be used after this.
    world().Destroy(manager->Owner());
    auto& mover = world().CreateObject("Tool").AddComponent<MovementController>();
    EXPECT_EQ(mover.Level(), nullptr);
    EXPECT_TRUE(
        LogContains("MovementController on \"Tool\": no GameManager to find the current level through"));
}

} // namespace
