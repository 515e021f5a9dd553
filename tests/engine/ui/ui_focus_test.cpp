// Menus by keyboard and pad: the arrows move the focus to the nearest button that way, skipping
// what cannot be pressed; Return and the pad's A press it; Escape and B press the cancel button;
// a dialog in front keeps the focus off the buttons behind it.

#include "engine/ui/ui_focus.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using uitest::UiTest;

class UiFocusTest : public UiTest {
protected:
    UiFocusTest() : input(ProvideInput()), events(ProvideUiEvents()) {
        focus = &world().Provide<engine::UiFocus>(std::make_unique<engine::UiFocus>(world()));
        // A column of three, with a fourth to the right of the middle one.
        start = &Named("Start", {800, 300, 300, 100});
        settings = &Named("Settings", {800, 450, 300, 100});
        exit = &Named("Exit", {800, 600, 300, 100});
        more = &Named("More", {1200, 450, 300, 100});
    }
    engine::Button& Named(const std::string& name, engine::Rect rect) {
        engine::Button& b = AddButton(name, rect);
        b.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    void Key(engine::Key key) {
        input.Script().KeyDown(key);
        StepFrames(1);
        input.Script().KeyUp(key);
        StepFrames(1);
    }
    std::string Focused() const { return focus->Focused() ? focus->Focused()->Owner().Name() : "none"; }

    engine::Input& input;
    engine::UiEvents& events;
    engine::UiFocus* focus = nullptr;
    engine::Button* start = nullptr;
    engine::Button* settings = nullptr;
    engine::Button* exit = nullptr;
    engine::Button* more = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(UiFocusTest, ArrowsMoveToTheNearestButtonThatWay) {
    struct Row {
        engine::Key key;
        const char* to;
    };
    const Row rows[] = {
        {engine::Key::Down, "Start"},    // the first arrow focuses the first button
        {engine::Key::Down, "Settings"}, // straight below
        {engine::Key::Right, "More"},    // beside it
        {engine::Key::Right, "More"},    // nothing further right: the focus stays
        {engine::Key::Left, "Settings"}, {engine::Key::Down, "Exit"}, {engine::Key::Up, "Settings"},
    };
    for (const Row& row : rows) {
        Key(row.key);
        EXPECT_EQ(Focused(), row.to);
    }
    EXPECT_TRUE(settings->HasFocus());
    EXPECT_FALSE(start->HasFocus()) << "one ring at a time";
}

TEST_F(UiFocusTest, ReturnAndThePadsAPressTheFocusedButton) {
    Key(engine::Key::Down);
    Key(engine::Key::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"Start"});
    input.Script().PadButtonDown(engine::PadButton::DpadDown);
    StepFrames(1);
    input.Script().PadButtonUp(engine::PadButton::DpadDown);
    input.Script().PadButtonDown(engine::PadButton::A);
    StepFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Start", "Settings"}));
}

TEST_F(UiFocusTest, ButtonsThatCannotBePressedAreSkipped) {
    settings->interactable = false;      // a locked level
    more->navigable = false;             // the pause button in play
    Place("Cover", {780, 580, 340, 140}) // a panel over Exit
        .AddComponent<engine::Panel>();
    Key(engine::Key::Down);
    Key(engine::Key::Down);
    EXPECT_EQ(Focused(), "Start") << "nothing below Start can take the focus";
    std::vector<std::string> names;
    for (engine::Button* b : focus->Candidates()) {
        names.push_back(b->Owner().Name());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Start"});
}

TEST_F(UiFocusTest, EscapeAndThePadsBPressTheCancelButtonInFront) {
    exit->cancel = true;
    Key(engine::Key::Escape);
    EXPECT_EQ(pressed, std::vector<std::string>{"Exit"});

    // A dialog opens over the menu with its own cancel button: Escape answers the dialog.
    Place("Backdrop", {0, 0, 1920, 1080}).AddComponent<engine::Panel>();
    engine::Button& no = Named("No", {900, 500, 200, 100});
    no.cancel = true;
    input.Script().PadButtonDown(engine::PadButton::B);
    StepFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Exit", "No"}));
    Key(engine::Key::Down);
    EXPECT_EQ(Focused(), "No") << "the buttons behind the dialog are out of reach";
}

TEST_F(UiFocusTest, APointerPressHandsBackToThePointer) {
    Key(engine::Key::Down);
    ASSERT_EQ(Focused(), "Start");
    input.Script().PointerClick(FromTop({10, 10}));
    StepFrames(1);
    EXPECT_EQ(Focused(), "none");
    EXPECT_FALSE(start->HasFocus());
}

} // namespace
