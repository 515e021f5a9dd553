/*
 * Checks when a button runs its listeners, in what order, and what makes it refuse a click. Clicks
 * come straight from Click(), by path or by point through the UI events, or from a scripted
 * pointer that needs frames stepped to take effect. Bound and code listeners write to one shared
 * recorder, so its list of calls shows the order across both kinds.
 */
#include "tests/engine/ui/ui_test_support.h"

namespace {

using uitest::Bind;
using uitest::UiTest;

TEST_F(UiTest, ButtonRunsBoundListenersThenCodeListenersInOrder) {
    auto& button = AddButton("Play", {0, 0, 100, 40});
    button.onClick = {Bind(recorder(), "Mark", 1), Bind(recorder(), "Mark", 2)};
    button.AddListener([&] { recorder().calls.push_back("code a"); });
    button.AddListener([&] { recorder().calls.push_back("code b"); });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"bound 1", "bound 2", "code a", "code b"}));
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(recorder().calls.size(), 8u) << "every click runs the whole list again";
}

// The first listener edits the list while it is being run. The second still runs in that click
// although it has just been removed, and the added one waits for the next.
TEST_F(UiTest, ButtonListenerChangesDuringAClickCountFromTheNextClick) {
    auto& button = AddButton("Play", {0, 0, 100, 40});
    // Declared ahead because the first listener captures it by reference; the real id is filled in
    // below, before any click reads it.
    engine::Button::ListenerId second = 0;
    button.AddListener([&] {
        recorder().calls.push_back("first");
        button.RemoveListener(second);
        button.AddListener([&] { recorder().calls.push_back("added"); });
    });
    second = button.AddListener([&] { recorder().calls.push_back("second"); });

    button.Click();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"first", "second"}));
    recorder().calls.clear();
    // The first listener runs again, so it removes an id that is already gone and adds another
    // "added"; only the one from the first click is heard.
    button.Click();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(UiTest, ButtonListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto& button = AddButton("Play", {0, 0, 100, 40});
    button.onClick = {Bind(recorder(), "Fail"), Bind(recorder(), "Mark", 7)};
    button.AddListener([] { throw std::runtime_error("code broke"); });
    button.AddListener([&] { recorder().calls.push_back("after"); });

    button.Click();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"bound 7", "after"}));
    // One error for each listener that threw, the bound one and the code one.
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(LogContains("exception in Button.onClick on \"Canvas/Play\": listener broke"));
}

TEST_F(UiTest, BoundListenerWithAnAbsentTargetIsSkippedWithAWarning) {
    auto& button = AddButton("Play", {0, 0, 100, 40});
    auto& gone = world().CreateObject("Gone").AddComponent<uitest::Recorder>();
    button.onClick = {Bind(gone, "Mark", 1), Bind(recorder(), "Mark", 2)};
    // The binding outlives its target: the click must pass over it and still reach the second
    // binding.
    world().Destroy(gone.Owner());

    button.Click();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"bound 2"}));
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
}

TEST_F(UiTest, ButtonThatIsNotInteractableIgnoresClicks) {
    auto& button = AddButton("Locked", {0, 0, 100, 40});
    button.onClick = {Bind(recorder(), "Mark", 1)};
    button.AddListener([&] { recorder().calls.push_back("code"); });
    button.interactable = false;
    // The pointer clicks below are scripted through the input, so it has to be provided here.
    ProvideInput();
    auto& events = ProvideUiEvents();

    EXPECT_FALSE(button.Click());
    EXPECT_EQ(events.Click("Canvas/Locked"), engine::UiEvents::ClickResult::NotInteractable);
    EXPECT_EQ(events.ClickAt({50, 20}), engine::UiEvents::ClickResult::NotInteractable);
    world().Get<engine::Input>().Script().PointerClick(FromTop({50, 20}));
    StepFrames(2);
    EXPECT_TRUE(recorder().calls.empty());

    button.interactable = true;
    world().Get<engine::Input>().Script().PointerClick(FromTop({50, 20}));
    StepFrames(2);
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"bound 1", "code"}));

    // Click() checks interactable, InvokeListeners() does not: two calls from the pointer click
    // plus two from here make four.
    button.interactable = false;
    button.InvokeListeners();
    EXPECT_EQ(recorder().calls.size(), 4u)
        << "code that fires the event itself runs the listeners regardless";
}

TEST_F(UiTest, HiddenButtonIgnoresClicks) {
    auto& panel = Place("Panel", {0, 0, 400, 400});
    auto& button = AddButton("Play", {0, 0, 100, 40}, &panel);
    button.AddListener([&] { recorder().calls.push_back("code"); });
    auto& events = ProvideUiEvents();

    panel.SetActive(false);
    EXPECT_FALSE(button.Click());
    // A path still finds a button under an inactive parent and can say it is hidden; a point finds
    // nothing there.
    EXPECT_EQ(events.Click("Canvas/Panel/Play"), engine::UiEvents::ClickResult::Hidden);
    EXPECT_EQ(events.ClickAt({50, 20}), engine::UiEvents::ClickResult::NotFound);
    panel.SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_TRUE(recorder().calls.empty());
    EXPECT_EQ(events.Click("Canvas/Nowhere"), engine::UiEvents::ClickResult::NotFound);
    // The panel object exists but carries no button itself, and the one on its child does not
    // count.
    EXPECT_EQ(events.Click("Canvas/Panel"), engine::UiEvents::ClickResult::NoButton);
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 4);
}

} // namespace
