// Every shipped screen at every screen shape the game is played on: 16:9, 4:3, 21:9 and a phone
// held either way. No control or text may leave the screen or slip under the ad banner, and no text
// may be drawn smaller than the theme's readable minimum (a caption too long for its box is drawn
// smaller until it fits, so its fitted size counts), and no two controls in front may overlap (one
// would hide the other, or a thumb would press both). The screens are reached as a player reaches
// them, on the real boot, and each is laid out at each size in turn.
//
// And every control on them answers where it is drawn: a mouse click and a finger's tap at the
// middle of what the window's draw list shows of it reach it through the frame's input, once.

#include "apps/game_boot.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/banner_insets.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dial.h"
#include "engine/ui/hold_button.h"
#include "engine/ui/icon.h"
#include "engine/ui/mini_map.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_layout.h"
#include "play/GamePlayUIManager.h"
#include "tests/apps/apps_content.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Size {
    const char* name;
    int width;
    int height;
};

constexpr Size kSizes[] = {
    {"16:9", 1920, 1080},
    {"720p", 1280, 720},
    {"4:3", 1024, 768},
    {"21:9", 2560, 1080},
    {"phone portrait", 1080, 2340},
    {"phone landscape", 2340, 1080},
};

// Open Sans's widest captions run at about 0.6 of their height a letter; the window shrinks a
// line wider than its box, so a caption's drawn size is at most the box's width over that.
constexpr float kLetterWidth = 0.6f;

float DrawnSize(const std::string& text, float fontPx, float boxWidth) {
    const float width = kLetterWidth * fontPx * static_cast<float>(text.size());
    return width > boxWidth && width > 0.0f ? fontPx * boxWidth / width : fontPx;
}

// What takes a press: a button or a slider (by the pointer) or an on-screen control (by a finger).
bool IsControl(const engine::Widget* w) {
    return dynamic_cast<const engine::Button*>(w) || dynamic_cast<const engine::Slider*>(w) ||
           dynamic_cast<const engine::HoldButton*>(w);
}

// The control that a press on the raycast target `top` goes to: an on-screen control takes the
// finger itself, anything else hands it to the button or slider it lies on (nothing: a panel).
engine::Widget* ControlAt(engine::Widget* top) {
    if (dynamic_cast<engine::HoldButton*>(top)) {
        return top;
    }
    return engine::UiEvents::HandlerOf(top);
}

// Where a press at `point` on the control `control` goes, by what lies over it there: to it; to
// nothing, as it lies behind a dialog's backdrop or a panel (the screen in front of it is another);
// or to another control in front, which `by` names: a fault, two controls in each other's way.
enum class Reach { Reached, Behind, Covered };
Reach ReachAt(const std::vector<engine::UiLayoutEntry>& entries, const engine::Widget* control,
              engine::Vec2 point, engine::Widget** by = nullptr) {
    engine::Widget* over = nullptr;
    for (auto it = entries.rbegin(); it != entries.rend() && it->widget != control; ++it) {
        if (!it->widget->raycastTarget || !it->rect.Contains(point)) {
            continue;
        }
        engine::Widget* other = ControlAt(it->widget);
        if (!other) {
            return Reach::Behind;
        }
        if (other != control && !over) {
            over = other;
        }
    }
    if (over && by) {
        *by = over;
    }
    return over ? Reach::Covered : Reach::Reached;
}

class ScreenLayout : public ::testing::Test {
protected:
    // `ads`: the stand-in banner the layout must keep clear of, or none, which gives its strip back.
    void Boot(const char* build, engine::DesktopAds ads = engine::DesktopAds::Demo) {
        m_game.reset(); // a game before lets go of the save folder
        m_ads = ads;
        busgame::BootOptions boot;
        boot.build = build;
        boot.ads = ads;
        boot.saveDir = m_save.Path().string();
        boot.seed = 1;
        boot.deterministic = true;
        std::string error;
        m_game = busgame::BootGame(boot, error);
        ASSERT_TRUE(m_game) << error;
    }
    engine::World& World() { return *m_game->world; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            busgame::StepHeadless(World(), true);
        }
    }
    void StepUntilScene(const std::string& name) {
        for (int i = 0; i < 600 && World().Scenes().ActiveName() != name; ++i) {
            Frames(1);
        }
        ASSERT_EQ(World().Scenes().ActiveName(), name);
    }
    void Click(const std::string& path) {
        ASSERT_EQ(World().Get<engine::UiEvents>().Click(path), engine::UiEvents::ClickResult::Clicked)
            << path;
        Frames(2);
    }

    std::vector<engine::Rect> Banners() {
        std::vector<engine::Rect> out;
        if (const auto* ads = World().Find<engine::AdService>()) {
            for (const auto& banner : ads->VisibleBanners()) {
                const engine::BannerStrip s = engine::BannerStripOn(banner, World().Screen());
                out.push_back({s.x, s.y, s.width, s.height});
            }
        }
        return out;
    }

    // What is wrong with `rect` (the thing named `what`) on the screen now, or "".
    std::string Misplaced(const engine::Rect& rect, const std::string& what) {
        const engine::Display& screen = World().Screen();
        constexpr float kSlack = 0.5f; // rounding of the layout's sums
        if (rect.x < -kSlack || rect.y < -kSlack || rect.XMax() > static_cast<float>(screen.width) + kSlack ||
            rect.YMax() > static_cast<float>(screen.height) + kSlack) {
            return fmt::format("{} at ({:.0f}, {:.0f}, {:.0f} x {:.0f}) leaves the screen", what, rect.x,
                               rect.y, rect.width, rect.height);
        }
        for (const engine::Rect& b : Banners()) {
            const bool overlaps = rect.x < b.XMax() - kSlack && b.x < rect.XMax() - kSlack &&
                                  rect.y < b.YMax() - kSlack && b.y < rect.YMax() - kSlack;
            if (overlaps && rect.width > 0.0f && rect.height > 0.0f) {
                return fmt::format("{} at ({:.0f}, {:.0f}, {:.0f} x {:.0f}) lies under the banner", what,
                                   rect.x, rect.y, rect.width, rect.height);
            }
        }
        return "";
    }

    std::string Unreadable(const std::string& text, float fontPx, float boxWidth, const std::string& what) {
        const engine::Display& screen = World().Screen();
        const float least =
            engine::theme::MinReadableTextPx(static_cast<float>(std::min(screen.width, screen.height)));
        const float drawn = DrawnSize(text, fontPx, boxWidth);
        if (drawn + 0.01f < least) {
            return fmt::format("{} \"{}\" is drawn {:.1f} px high, under the {:.1f} px that reads", what,
                               text, drawn, least);
        }
        return "";
    }

    // The first two controls in front whose rectangles overlap, or "". In front: a press at its
    // middle reaches it, or reaches another control, which then covers it (a slider's rectangle
    // over the lower half of a button is a fault, not a button hidden behind a dialog); a dial
    // nothing covers.
    std::string Overlapping() {
        std::vector<std::pair<engine::Widget*, engine::Rect>> front;
        const std::vector<engine::UiLayoutEntry> entries = engine::LayoutUi(World());
        for (const engine::UiLayoutEntry& entry : entries) {
            engine::Widget* w = entry.widget;
            const bool control = IsControl(w) || dynamic_cast<engine::Dial*>(w);
            if (!control) {
                continue;
            }
            const engine::Vec2 centre{entry.rect.x + entry.rect.width / 2,
                                      entry.rect.y + entry.rect.height / 2};
            const bool reached = dynamic_cast<engine::Dial*>(w)
                                     ? engine::HitTestUi(World(), centre) == nullptr
                                     : ReachAt(entries, w, centre) != Reach::Behind;
            if (reached) {
                front.emplace_back(w, entry.rect);
            }
        }
        for (std::size_t i = 0; i < front.size(); ++i) {
            for (std::size_t j = i + 1; j < front.size(); ++j) {
                const engine::Rect& a = front[i].second;
                const engine::Rect& b = front[j].second;
                if (a.x < b.XMax() - 1 && b.x < a.XMax() - 1 && a.y < b.YMax() - 1 && b.y < a.YMax() - 1) {
                    return front[i].first->Owner().Path() + " overlaps " + front[j].first->Owner().Path();
                }
            }
        }
        return "";
    }

    // Lays the screen out at every size and checks every control, label and picture on it.
    void CheckEverySize(const std::string& screenName) {
        for (const Size& size : kSizes) {
            World().Screen() = engine::Display(size.width, size.height);
            Frames(1); // the banner's insets and the layout follow the new size
            const std::string where =
                fmt::format("{} at {} ({}x{})", screenName, size.name, size.width, size.height);
            int checked = 0;
            for (const engine::UiLayoutEntry& entry : engine::LayoutUi(World())) {
                engine::Widget* w = entry.widget;
                const bool placed = dynamic_cast<engine::Button*>(w) || dynamic_cast<engine::Slider*>(w) ||
                                    dynamic_cast<engine::HoldButton*>(w) || dynamic_cast<engine::Icon*>(w) ||
                                    dynamic_cast<engine::Dial*>(w) || dynamic_cast<engine::MiniMap*>(w);
                auto* text = dynamic_cast<engine::Text*>(w);
                if (text && text->text.empty()) {
                    continue;
                }
                if (!placed && !text) {
                    continue; // backdrops and plates may run under the banner and past the edges
                }
                ++checked;
                const std::string what = w->Owner().Path() + "#" + std::string(w->TypeName());
                EXPECT_EQ(Misplaced(entry.rect, what), "") << where;
                if (text) {
                    EXPECT_EQ(Unreadable(text->text, static_cast<float>(text->fontSize) * entry.scale,
                                         entry.rect.width, what),
                              "")
                        << where;
                }
            }
            if (const auto* gui = World().Find<engine::Gui>()) {
                for (const engine::GuiDrawItem& item : gui->DrawList()) {
                    const std::string label = item.caption.empty() ? item.look.backgroundImage : item.caption;
                    if (!item.isButton && label.empty()) {
                        continue;
                    }
                    ++checked;
                    const std::string what =
                        "the GUI's " + std::string(item.isButton ? "button" : "box") + " \"" + label + "\"";
                    if (item.isButton) {
                        EXPECT_EQ(Misplaced(item.screenRect, what), "") << where;
                    }
                    // As the window draws them: a button's caption inside its side margins, a box's
                    // name a size up across its head.
                    if (!label.empty() && item.isButton) {
                        EXPECT_EQ(Unreadable(label, item.fontSizePx, item.screenRect.width * 0.84f, what), "")
                            << where;
                    } else if (!label.empty()) {
                        EXPECT_EQ(Unreadable(label, item.fontSizePx * 1.2f, item.screenRect.width, what), "")
                            << where;
                    }
                }
            }
            EXPECT_EQ(Overlapping(), "") << where;
            EXPECT_GT(checked, 0) << where << ": nothing shown";
        }
    }

    // Reaches every screen of the game as a player does, from the menu through a level's panels,
    // and calls `at` on each.
    void WalkTheGame(const std::function<void(const std::string&)>& at) {
        World().Get<engine::ProgressStore>().SetInt("LevelUnlocked", 2);
        World().Get<engine::ProgressStore>().SetInt("TouchControls", 1); // the on-screen controls show
        // Records on the level buttons: a long best time beside three stars, a short one beside one.
        World().Get<engine::ProgressStore>().SetFloat("BestTime0", 754.5f);
        World().Get<engine::ProgressStore>().SetInt("Stars0", 3);
        World().Get<engine::ProgressStore>().SetFloat("BestTime1", 61.2f);
        World().Get<engine::ProgressStore>().SetInt("Stars1", 1);
        StepUntilScene("Menu");
        Frames(30);
        if (m_ads == engine::DesktopAds::Demo) {
            ASSERT_FALSE(Banners().empty())
                << "the menu shows its banner, which the layout must keep clear of";
        } else {
            ASSERT_TRUE(Banners().empty()) << "without an ad network no banner shows";
            ASSERT_EQ(World().Screen().insets, engine::ScreenInsets{}) << "and the layout has the top strip";
        }

        const std::vector<std::pair<std::string, std::function<void()>>> menu = {
            {"the main menu", [] {}},
            {"the settings", [&] { Click("Canvas/MenuPanel/SettingsButton"); }},
            {"the exit dialog",
             [&] {
                 Click("Canvas/MenuPanel/SettingsPanel/CloseButton");
                 Click("Canvas/MenuPanel/ExitButton");
             }},
            {"the level select",
             [&] {
                 Click("Canvas/MenuPanel/ExitDialog/NoButton");
                 Click("Canvas/MenuPanel/StartButton");
             }},
            {"the showroom", [&] { Click("Canvas/LevelSelectionPanel/Levels/Level1"); }},
            {"the showroom on a bus for sale", [&] { Click("Canvas/CarSelectionPanel/NextButton"); }},
        };
        for (const auto& [name, open] : menu) {
            open();
            at(name);
        }

        Click("Canvas/CarSelectionPanel/PreviousButton");
        Click("Canvas/CarSelectionPanel/ActionButton");
        StepUntilScene("MySceneMobile");
        Frames(60);
        GamePlayUIManager* ui = GamePlayUIManager::instance.Get();
        ASSERT_NE(ui, nullptr);
        const std::vector<std::pair<std::string, std::function<void()>>> play = {
            {"the play overlay with the on-screen controls", [] {}},
            {"the garage hint", [&] { ui->TakeToTheGarage(); }},
            {"the pause panel", [&] { ui->OnPauseClick(); }},
            {"the complete panel",
             [&] {
                 ui->OnResumeClick();
                 ui->ShowRunResult(12500, 2); // a wide figure of coins
                 ui->CompPanleShow();
             }},
            {"the fail panel",
             [&] {
                 engine::SetActiveIfSet(ui->completePanel, false);
                 ui->FailPanleShow();
             }},
            {"the loading panel",
             [&] {
                 engine::SetActiveIfSet(ui->failPanel, false);
                 engine::SetActiveIfSet(ui->loadingPanel, true);
             }},
        };
        for (const auto& [name, open] : play) {
            open();
            Frames(2);
            at(name);
        }
    }

    // Presses every control in front at the middle of what the draw list shows of it (a control
    // behind a dialog is left alone), by the mouse and by a finger, through the frame's input; a
    // button's own click is held back meanwhile, so that the screen stays. Fails on each that does
    // not answer, or answers twice. Returns how many it pressed.
    int PressEveryControl(const std::string& where) {
        std::vector<std::pair<const engine::Widget*, engine::Rect>> drawn;
        for (const engine::UiDrawItem& item : engine::BuildUiDrawList(World())) {
            if (!IsControl(item.source) || item.kind == engine::UiDrawKind::Ring) {
                continue; // a focus ring or a held control's ring reaches past what takes the press
            }
            if (drawn.empty() || drawn.back().first != item.source) {
                drawn.emplace_back(item.source, item.rect);
            } else {
                drawn.back().second = Union(drawn.back().second, item.rect);
            }
        }
        const std::vector<engine::UiLayoutEntry> entries = engine::LayoutUi(World());
        const float height = static_cast<float>(World().Screen().height);
        int pressed = 0;
        for (const auto& [control, rect] : drawn) {
            auto* w = const_cast<engine::Widget*>(control);
            const std::string what = where + ": " + w->Owner().Path();
            const engine::Vec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
            engine::Widget* by = nullptr;
            const Reach reach = ReachAt(entries, w, middle, &by);
            if (reach == Reach::Behind) {
                continue; // the screen in front is another
            }
            if (reach == Reach::Covered) {
                ADD_FAILURE() << what << ": its middle is covered by " << by->Owner().Path();
                continue;
            }
            const engine::Vec2 at{middle.x, height - middle.y}; // input counts y from the bottom
            if (auto* button = dynamic_cast<engine::Button*>(w)) {
                if (!button->interactable) {
                    continue;
                }
                EXPECT_EQ(Clicks(*button, at), 2) << what << ": a click and a tap, one click each";
            } else if (auto* slider = dynamic_cast<engine::Slider*>(w)) {
                EXPECT_EQ(Drags(*slider, at), 2) << what << ": a press of the mouse and of a finger";
            } else if (auto* hold = dynamic_cast<engine::HoldButton*>(w)) {
                World().Get<engine::Input>().Script().TouchBegin(0, at);
                Frames(1);
                EXPECT_TRUE(hold->IsHeld()) << what << ": a finger holds it";
                World().Get<engine::Input>().Script().TouchEnd(0, at);
                Frames(1);
            }
            ++pressed;
        }
        return pressed + PressEveryGuiButton(where);
    }

    // The immediate-mode screens' buttons: a press of the mouse and of a finger at the middle of each
    // as drawn takes hold of it (the GUI draws it held), each let go away from every button, so
    // that none clicks and the screen stays. Returns how many it pressed.
    int PressEveryGuiButton(const std::string& where) {
        const auto* gui = World().Find<engine::Gui>();
        if (!gui) {
            return 0;
        }
        const std::vector<engine::GuiDrawItem> items = gui->DrawList();
        const float height = static_cast<float>(World().Screen().height);
        // Where a press lets go: a corner no button covers, else none of them is pressed.
        std::optional<engine::Vec2> away;
        for (const engine::Vec2 corner : {engine::Vec2(1.0f, 1.0f), engine::Vec2(1.0f, height - 1.0f)}) {
            const bool free = std::none_of(items.begin(), items.end(), [&](const engine::GuiDrawItem& item) {
                return item.isButton && item.screenRect.Contains(corner);
            });
            if (free && !away) {
                away = engine::Vec2(corner.x, height - corner.y);
            }
        }
        if (!away) {
            return 0;
        }
        engine::ScriptedInput& input = World().Get<engine::Input>().Script();
        int pressed = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].isButton) {
                continue;
            }
            const engine::Rect& r = items[i].screenRect;
            const engine::Vec2 at{r.x + r.width / 2, height - (r.y + r.height / 2)};
            const std::string what =
                fmt::format("{}: the GUI's button \"{}\"", where,
                            items[i].caption.empty() ? items[i].look.backgroundImage : items[i].caption);
            for (const bool finger : {false, true}) {
                if (finger) {
                    input.TouchBegin(0, at);
                } else {
                    input.PointerMove(at);
                    input.PointerDown();
                }
                Frames(1);
                const auto& now = gui->DrawList();
                EXPECT_TRUE(i < now.size() && now[i].state == engine::GuiState::Active)
                    << what << (finger ? ": a finger" : ": the mouse") << " does not take hold of it";
                if (finger) {
                    input.TouchMove(0, *away);
                    input.TouchEnd(0, *away);
                } else {
                    input.PointerMove(*away);
                    input.PointerUp();
                }
                Frames(1);
            }
            ++pressed;
        }
        return pressed;
    }

    static engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
        const float x = std::min(a.x, b.x);
        const float y = std::min(a.y, b.y);
        return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
    }

    // A mouse click and a finger's tap at `at` (input's point), the button's bound operations held
    // back; how many clicks it took.
    int Clicks(engine::Button& button, engine::Vec2 at) {
        engine::ScriptedInput& input = World().Get<engine::Input>().Script();
        const std::vector<engine::Binding> bound = std::move(button.onClick);
        button.onClick.clear();
        int clicks = 0;
        const auto id = button.AddListener([&clicks] { ++clicks; });
        input.PointerClick(at);
        Frames(2);
        input.TouchBegin(0, at);
        Frames(1);
        input.TouchEnd(0, at);
        Frames(1);
        button.RemoveListener(id);
        button.onClick = bound;
        return clicks;
    }

    // A press of the mouse and of a finger at `at` on the slider, each let go where it went down;
    // how many of them took hold of it. Its value is put back after.
    int Drags(engine::Slider& slider, engine::Vec2 at) {
        engine::ScriptedInput& input = World().Get<engine::Input>().Script();
        const float value = slider.Value();
        int held = 0;
        input.PointerMove(at);
        input.PointerDown();
        Frames(1);
        held += slider.IsDragged() ? 1 : 0;
        input.PointerUp();
        Frames(1);
        input.TouchBegin(0, at);
        Frames(1);
        held += slider.IsDragged() ? 1 : 0;
        input.TouchEnd(0, at);
        Frames(1);
        slider.SetValue(value);
        return held;
    }

    enginetest::TempFolder m_save;
    std::optional<busgame::BootedGame> m_game;
    engine::DesktopAds m_ads = engine::DesktopAds::Demo;
};

constexpr engine::DesktopAds kBothAds[] = {engine::DesktopAds::Demo, engine::DesktopAds::None};

const char* Named(engine::DesktopAds ads) {
    return ads == engine::DesktopAds::Demo ? "with the stand-in banner" : "without an ad network";
}

TEST_F(ScreenLayout, EveryScreenOfTheGameFitsEverySize) {
    ASSERT_LEVEL_CONTENT();
    for (const engine::DesktopAds ads : kBothAds) {
        SCOPED_TRACE(Named(ads));
        Boot("current", ads);
        WalkTheGame([&](const std::string& name) { CheckEverySize(name); });
    }
}

// Hit areas exactly where the controls are drawn, whatever their anchor (the safe area under the
// banner, the screen's corners, portrait placements), at the sizes the game is most played at.
TEST_F(ScreenLayout, EveryControlAnswersAClickAndATapAtItsDrawnMiddle) {
    ASSERT_LEVEL_CONTENT();
    for (const engine::DesktopAds ads : kBothAds) {
        SCOPED_TRACE(Named(ads));
        Boot("current", ads);
        int pressed = 0;
        WalkTheGame([&](const std::string& name) {
            for (const Size& size :
                 {Size{"720p", 1280, 720}, Size{"16:9", 1920, 1080}, Size{"phone", 1080, 2340}}) {
                World().Screen().Resize(size.width, size.height);
                Frames(1); // drawn at the new size: the presses below land on what was drawn
                if (auto* shown = World().Find<engine::AdService>()) {
                    shown->CloseShownAd(); // the stand-in card takes every press while it shows
                    Frames(1);
                }
                pressed += PressEveryControl(fmt::format("{} at {}", name, size.name));
            }
        });
        EXPECT_GT(pressed, 100) << "the screens' controls were pressed";
    }
}

TEST_F(ScreenLayout, EveryControlOfTheClassicSetAnswersAtItsDrawnMiddle) {
    Boot("classic", engine::DesktopAds::Demo);
    const auto pressAtEverySize = [&](const std::string& name) {
        int pressed = 0;
        for (const Size& size :
             {Size{"720p", 1280, 720}, Size{"16:9", 1920, 1080}, Size{"phone", 1080, 2340}}) {
            World().Screen().Resize(size.width, size.height);
            Frames(1);
            World().Get<engine::AdService>().CloseShownAd();
            Frames(1);
            pressed += PressEveryControl(fmt::format("{} at {}", name, size.name));
        }
        EXPECT_GT(pressed, 0) << name;
    };
    // The list menu's loading overlay takes every press while it shows: the presses wait for it.
    const auto overlayGone = [&] {
        for (int i = 0; i < 900; ++i) {
            const auto entries = engine::LayoutUi(World());
            if (std::none_of(entries.begin(), entries.end(), [](const engine::UiLayoutEntry& e) {
                    return e.widget->Owner().Path().starts_with("Canvas/Loading");
                })) {
                return;
            }
            Frames(1);
        }
        ADD_FAILURE() << "the loading overlay stays";
    };
    StepUntilScene("ClassicMenu");
    Frames(5); // the overlay comes up once the menu has started
    overlayGone();
    pressAtEverySize("the classic list menu");
    Click("Canvas/MainPanel/Play");
    overlayGone();
    pressAtEverySize("the classic level list");
    for (const char* scene : {"MainMenu", "Levels", "GameOver", "LevelComplete"}) {
        World().Scenes().LoadScene(scene);
        StepUntilScene(scene);
        Frames(2);
        pressAtEverySize(std::string("the classic screen ") + scene);
    }
}

TEST_F(ScreenLayout, EveryScreenOfTheClassicSetFitsEverySize) {
    for (const engine::DesktopAds ads : kBothAds) {
        SCOPED_TRACE(Named(ads));
        Boot("classic", ads);
        StepUntilScene("ClassicMenu");
        Frames(5);
        CheckEverySize("the classic list menu");
        Click("Canvas/MainPanel/Play");
        CheckEverySize("the classic level list");
        for (const char* scene : {"MainMenu", "Levels", "GameOver", "LevelComplete"}) {
            World().Scenes().LoadScene(scene);
            StepUntilScene(scene);
            Frames(2);
            CheckEverySize(std::string("the classic screen ") + scene);
        }
    }
}

} // namespace
