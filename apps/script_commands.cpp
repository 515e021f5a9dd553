// Section index: reading checked arguments; what the commands share; the table of commands; the
// table as Markdown.

#include "apps/script_commands.h"

#include "apps/replay_recorder.h"
#include "apps/scene_query.h"
#include "apps/script_context.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/pad.h"
#include "engine/media/audio.h"
#include "engine/physics/collider.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/desktop_ad_service.h"
#include "engine/platform/local_time.h"
#include "engine/store/progress_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <map>

namespace busgame {

namespace {

using Args = std::vector<std::string>;

// ---- reading checked arguments ----

// The arguments a handler gets have been checked against its row, so these never fail there.
double Number(const std::string& s) {
    // value_or turns text that is no number into 0 without a word, so a new caller must pass an
    // argument its row has checked, or a typing error would run as a zero.
    return ParseNumber<double>(s).value_or(0.0);
}
float Float(const std::string& s) {
    // The text is read as a double and then narrowed. `store float` and `expect store float` both
    // come through here, so the same text gives the same float on both sides of the exact
    // comparison.
    return static_cast<float>(Number(s));
}
int Integer(const std::string& s) {
    return ParseNumber<int>(s).value_or(0);
}
engine::Vec2 Point(const Args& args, std::size_t at) {
    // Reads args[at] and args[at + 1], so the row must declare both numbers as required. The touch
    // commands pass 1, since the finger's number comes first; the pointer and click commands pass
    // 0.
    return {Float(args[at]), Float(args[at + 1])};
}

// ---- what the commands share ----

const char* ClickResultName(engine::UiEvents::ClickResult result) {
    // These words finish a sentence of the form "expected a click on ..., found ...", so they are
    // phrased to follow "found". The switch has no default, which lets a compiler that warns of
    // unhandled enumerators point at a new result.
    switch (result) {
    case engine::UiEvents::ClickResult::Clicked:
        return "clicked";
    case engine::UiEvents::ClickResult::NotFound:
        return "nothing shown there";
    case engine::UiEvents::ClickResult::NoButton:
        return "no button there";
    case engine::UiEvents::ClickResult::Hidden:
        return "the button is hidden";
    case engine::UiEvents::ClickResult::NotInteractable:
        return "the button is not interactable";
    }
    return "?";
}

// Gives a local clock that a playtest can set by hand: the one inside a recording clock, else a
// hand-set clock the world has already, else a new one provided to the world. Later calls end at
// the same clock, so `clock advance` moves the time that `clock set` gave.
engine::FakeLocalClock& ScriptClock(engine::World& world) {
    // A recorded game keeps its clock, which records what the playtest's clock reads.
    if (auto* recorded = dynamic_cast<RecordingLocalClock*>(world.Find<engine::LocalClock>())) {
        // Replacing the recording clock here would end the record of clock readings that a replay
        // needs; its inner clock is swapped and the outer one stays in the world.
        return recorded->Fake();
    }
    if (auto* clock = dynamic_cast<engine::FakeLocalClock*>(world.Find<engine::LocalClock>())) {
        return *clock;
    }
    // The static_cast holds because the object handed to Provide is made as a FakeLocalClock in
    // this same expression. From here on the game's time is the hand-set one.
    return static_cast<engine::FakeLocalClock&>(
        world.Provide<engine::LocalClock>(std::make_unique<engine::FakeLocalClock>()));
}

// Delivers the trigger callback straight to the object at a[0], with the collider of the object at
// a[1] as the one that entered or left. Nothing is moved and no overlap is tested, so a playtest
// can raise the event wherever the two objects stand.
bool TriggerEvent(ScriptContext& r, const Args& a, bool enter) {
    engine::SceneObject* receiver = r.Object(a[0]);
    // The second path is looked up only when the first was found; `other` is then null for either
    // failure, and the one test below covers both.
    engine::SceneObject* other = receiver ? r.Object(a[1]) : nullptr;
    if (!other) {
        return false;
    }
    // The callback hands over a collider, not an object, so an `other` without one has nothing to
    // send and the command fails.
    auto* collider = other->GetComponent<engine::Collider>();
    if (!collider) {
        return r.Fail("expected a collider on \"" + a[1] + "\", found none");
    }
    if (enter) {
        r.World().SendTriggerEnter(*receiver, *collider);
    } else {
        r.World().SendTriggerExit(*receiver, *collider);
    }
    return true;
}

// Compares with ==, floats included, so no tolerance applies. `shown` is the value found, already
// turned to text by the caller, and `asWritten` is the playtest's own spelling of the expected
// value, so that the message quotes what its writer typed.
template <class Value>
bool ExpectStored(ScriptContext& r, const std::string& key, const Value& seen, const Value& expected,
                  const std::string& shown, const std::string& asWritten) {
    if (seen == expected) {
        return true;
    }
    return r.Fail("expected \"" + key + "\" to hold " + asWritten + ", found " + shown);
}

// Where an object stands across the ground: a bus rocking on its springs has not moved.
engine::Vec2 Ground(const engine::SceneObject& object) {
    // The world's z becomes the y of the flat vector. `expect moved` builds the marked point in
    // the same way, and the two must stay in step for the distance to mean anything.
    const engine::Vec3 p = object.GetTransform().Position();
    return {p.x, p.z};
}

// The ad service's full-screen ad, closed as its close button closes it.
bool CloseAd(ScriptContext& r, bool rewardedOnly) {
    auto* ads = r.World().Find<engine::AdService>();
    // A world without an ad service and a service that shows nothing both end as an empty
    // optional, so one message serves both.
    const std::optional<engine::AdService::ShownAd> shown = ads ? ads->ShowingAd() : std::nullopt;
    if (!shown) {
        return r.Fail(rewardedOnly ? "expected a rewarded ad on screen, found no ad"
                                   : "expected a full-screen ad on screen, found none");
    }
    // Two formats pay a reward, and `ad reward` must accept both. Another rewarding format would
    // have to be added here, or that command would report it as an interstitial.
    const bool rewarded = shown->format == engine::AdFormat::Rewarded ||
                          shown->format == engine::AdFormat::RewardedInterstitial;
    // Checked before the ad is closed, so a failing `ad reward` leaves the ad on screen as it
    // found it. `ad close` passes false and takes whichever format is up.
    if (rewardedOnly && !rewarded) {
        return r.Fail("expected a rewarded ad on screen, found an interstitial (\"" + shown->adUnitId +
                      "\")");
    }
    // The right side of || runs only when the service did not close the ad, so the failure is
    // recorded just in that case. Many handlers below use the same form.
    return ads->CloseShownAd() || r.Fail("expected the ad on screen to close, found it stays");
}

// Whether a player could press the button (or slider) on `object`, and why not.
std::string PressableProblem(engine::SceneObject& object) {
    // An empty answer means pressable; otherwise the first obstacle found is named, in the order
    // no widget, inactive object, disabled widget, not interactable. A disabled button on an
    // inactive object is therefore reported as hidden.
    bool interactable = false;
    engine::Component* widget = nullptr;
    // The button is asked for first, so on an object that has both a button and a slider the
    // button alone decides.
    if (auto* button = object.GetComponent<engine::Button>()) {
        widget = button;
        interactable = button->interactable;
    } else if (auto* slider = object.GetComponent<engine::Slider>()) {
        widget = slider;
        interactable = slider->interactable;
    }
    if (!widget) {
        // `expect interactable` compares against this exact text to tell an object without a
        // widget from one that cannot be pressed. A change of wording must be made in both places.
        return "no button or slider";
    }
    if (!object.ActiveInHierarchy()) {
        return "hidden (inactive)";
    }
    if (!widget->IsEnabled()) {
        return "its " + widget->Type().name + " disabled";
    }
    return interactable ? "" : "not interactable";
}

using K = ScriptArgKind;
// A number or an integer takes what its type holds unless its row gives a range.
ScriptArg Arg(ScriptArgKind kind, std::string_view name) {
    // The kind picks the range: an Integer gets the int's, the other kinds the float's. The Number
    // rows that give no range pass their text through Float, so the float's limits are the right
    // ones: 1e39 fits a double but not a float.
    return ScriptArg{kind, name, false, {}, kind == ScriptArgKind::Integer ? kAnyInt : kAnyFloat};
}
ScriptArg Arg(ScriptArgKind kind, std::string_view name, NumberRange range) {
    return ScriptArg{kind, name, false, {}, range};
}
// An optional argument may be absent from what the handler gets, so the handler must test the size
// before it indexes. Optional ones stand last in their rows, which keeps the index of the
// arguments before them fixed.
ScriptArg Optional(ScriptArgKind kind, std::string_view name, NumberRange range) {
    return ScriptArg{kind, name, true, {}, range};
}
// `name` spells the choices for the usage text, and `choices` holds them for the check; keep the
// two alike. Handlers compare with one of the words and take anything else for the other, so a
// third choice needs a change in the handler too. The views point at string literals, which last
// as long as the program.
ScriptArg OneOf(std::string_view name, std::vector<std::string_view> choices) {
    return ScriptArg{ScriptArgKind::Choice, name, false, std::move(choices)};
}
// The help texts of the three `until` commands state this number in words, so they must change
// with it.
constexpr double kDefaultPatience = 60.0; // real seconds an `until` waits unless told
// The longest any command waits, in real seconds of frames (ten minutes of play): a level's limit
// is a few minutes, and a wait past this is a playtest that has lost its way.
constexpr double kLongestWaitSeconds = 600.0;
// What a wait for game time allows beyond the time itself: the frames' real time runs ahead of the
// game's where a frame is slower than the longest the clock counts.
constexpr double kWaitSlackSeconds = 60.0;
// A paused game's clock runs at this share of real time.
constexpr double kPausedTimeScale = 1e-7;
// The help of `frames` states this rate as 1/60 s a frame. It serves here to turn the longest wait
// into a count of frames.
constexpr int kFramesPerSecond = 60;
// 3,155,760,000 seconds, more than a 32-bit int holds; 365.25 makes the whole product a double.
constexpr double kCenturySeconds = 100 * 365.25 * 24 * 3600;

// Zero is allowed, for a wait that asks for no further time. The upper end bounds what a playtest
// may ask for, not the slack that `seconds` adds to its budget.
constexpr NumberRange kWaitSeconds{0.0, kLongestWaitSeconds};
// 600 s at 60 frames a second is 36000 frames, both ends included, well within the int that the
// handler reads.
constexpr NumberRange kFrameCount{0.0, kLongestWaitSeconds* kFramesPerSecond};
// Screens from a watch's to a wall's; 0 would leave the layout nothing to divide by.
constexpr NumberRange kScreenPixels{1.0, 16384.0};
// A point on the screen or off it, not beyond any screen's reach.
constexpr NumberRange kScreenPoint{-1e6, 1e6};
// Phones' accelerometers read up to 16 g.
constexpr NumberRange kGravities{-16.0, 16.0};
// Buttons count from 0, so the highest number is one less than how many there are.
constexpr NumberRange kPointerButton{0.0, engine::Input::kPointerButtons - 1};
// Finger numbers may be as high as an int goes, but not negative.
constexpr NumberRange kFingerId{0.0, kAnyInt.highest};
// A tolerance below zero would fail even an exact match, since the tests are of the form distance
// <= tolerance. `expect moved` uses the same range for its metres, where a negative distance would
// hold for an object that never moved.
constexpr NumberRange kTolerance{0.0, kAnyFloat.highest};
// The local clock moves by a century at most either way: far enough for any reminder's schedule.
constexpr NumberRange kClockShift{-kCenturySeconds, kCenturySeconds};

// ---- the table of commands ----

const std::vector<ScriptCommandSpec> kCommands = {
    {"frames",
     {Arg(K::Integer, "N", kFrameCount)},
     "",
     "run N frames (1/60 s each)",
     [](ScriptContext& r, const Args& a) {
         // A game that quits ends the loop early, and the command still succeeds: quitting is no
         // failure of `frames`. With N = 0 no frame runs.
         for (int i = 0; i < Integer(a[0]) && !r.HasQuit(); ++i) {
             r.Frame();
         }
         return true;
     }},
    {"seconds",
     {Arg(K::Number, "S", kWaitSeconds)},
     "game seconds",
     "run frames until S more seconds of game time have passed",
     [](ScriptContext& r, const Args& a) {
         // The goal is fixed once, from the clock as it stands now, so the wait is measured from
         // this command and not from the last frame that ran.
         const double until = r.World().Clock().Time() + Number(a[0]);
         // A paused game's time crawls: the frame budget follows the time scale, up to the
         // longest wait.
         const double budget =
             std::min(Number(a[0]) / kPausedTimeScale, kLongestWaitSeconds) + kWaitSlackSeconds;
         // The 1e-9 absorbs rounding where many small frame times add up to just under the goal.
         // The budget is in real seconds: for S = 2, 2 / 1e-7 is far above 600, so it is 600 + 60
         // = 660; for S = 0.00001 it is 100 + 60 = 160. A very short wait can thus still finish in
         // a paused game, and a long one gives up.
         return r.StepUntil([&] { return r.World().Clock().Time() >= until - 1e-9; }, budget,
                            a[0] + " game seconds to pass");
     }},
    {"until scene",
     {Arg(K::Word, "NAME"), Optional(K::Number, "REAL_SECONDS", kWaitSeconds)},
     "",
     "run frames until it holds (at most 60 s of play unless given)",
     [](ScriptContext& r, const Args& a) {
         // The optional second argument replaces the default patience. The name is compared whole,
         // so part of a scene's name does not end the wait.
         return r.StepUntil([&] { return r.World().Scenes().ActiveName() == a[0]; },
                            a.size() > 1 ? Number(a[1]) : kDefaultPatience, "scene \"" + a[0] + "\"");
     }},
    {"until active",
     {Arg(K::Text, "PATH"), Optional(K::Number, "REAL_SECONDS", kWaitSeconds)},
     "",
     "run frames until it holds (at most 60 s of play unless given)",
     [](ScriptContext& r, const Args& a) {
         return r.StepUntil(
             [&] {
                 // Looked up anew at each test, because the object may not exist yet and a scene
                 // load may destroy it; a pointer kept from one frame to the next could dangle.
                 // While there is no such object the wait goes on.
                 engine::SceneObject* o = r.World().FindObject(a[0]);
                 return o && o->ActiveInHierarchy();
             },
             a.size() > 1 ? Number(a[1]) : kDefaultPatience, "\"" + a[0] + "\" active");
     }},
    {"until log",
     {Arg(K::Text, "\"TEXT\""), Optional(K::Number, "REAL_SECONDS", kWaitSeconds)},
     "",
     "run frames until it holds (at most 60 s of play unless given)",
     [](ScriptContext& r, const Args& a) {
         // The log is searched from its start, so a line logged before this command satisfies the
         // wait too. To wait for a second occurrence, a playtest needs some other sign.
         return r.StepUntil([&] { return r.Log().Contains(a[0]); },
                            a.size() > 1 ? Number(a[1]) : kDefaultPatience, "the log line \"" + a[0] + "\"");
     }},
    {"screen",
     {Arg(K::Integer, "WIDTH", kScreenPixels), Arg(K::Integer, "HEIGHT", kScreenPixels)},
     "",
     "the screen's size in pixels (1920 x 1080 unless set)",
     [](ScriptContext& r, const Args& a) {
         r.World().Screen().width = Integer(a[0]);
         r.World().Screen().height = Integer(a[1]);
         return true;
     }},
    {"build",
     {Arg(K::Word, "NAME")},
     "",
     "the build the game plays (`current` unless set, or `classic`): the first command of the file, "
     "taken before the game boots",
     // RunScriptCommand boots the game on it; a game booted already plays what it was given.
     [](ScriptContext&, const Args&) { return true; }},
    {"ads",
     {Arg(K::Word, "none|demo")},
     "",
     "what the ads stand for from now on, as `--ads` chooses it for a whole game: `none`, no ad network "
     "(every ad fails to load, nothing shows), or `demo`, the stand-in banner and ad card",
     [](ScriptContext& r, const Args& a) {
         // A dynamic_cast of a null pointer gives null, so a world with no ad service and one with
         // a service of another type both land in the branch below, where the message tells them
         // apart.
         auto* ads = dynamic_cast<engine::DesktopAdService*>(r.World().Find<engine::AdService>());
         if (!ads) {
             return r.Fail("expected the desktop's ad service, found " +
                           std::string(r.World().Find<engine::AdService>() ? "another" : "none"));
         }
         // The row declares a plain Word, so the check of the two choices is made here; after it,
         // whatever is not `demo` must be `none`.
         if (a[0] != "none" && a[0] != "demo") {
             return r.Fail("expected `none` or `demo`, found \"" + a[0] + "\"");
         }
         ads->SetAds(a[0] == "demo" ? engine::DesktopAds::Demo : engine::DesktopAds::None);
         return true;
     },
     true},
    {"ad close",
     {},
     "",
     "close the full-screen ad on screen, as its close button does (a rewarded one pays its reward "
     "first)",
     [](ScriptContext& r, const Args&) { return CloseAd(r, false); },
     true},
    {"ad reward",
     {},
     "",
     "close the rewarded ad on screen, watched to the end so that it pays its reward; fails when the "
     "ad on screen is not a rewarded one",
     [](ScriptContext& r, const Args&) { return CloseAd(r, true); },
     true},
    {"store int",
     {Arg(K::Text, "KEY"), Arg(K::Integer, "N")},
     "",
     "write a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         // SetInt's result is not used: the comma operator makes the expression true once the
         // write has been called. Without a store, && stops before the write and the command
         // returns false.
         return store && (store->SetInt(a[0], Integer(a[1])), true);
     },
     true},
    {"store float",
     {Arg(K::Text, "KEY"), Arg(K::Number, "X")},
     "",
     "write a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         // The number is stored narrowed to float, the form in which `expect store float` compares
         // it.
         return store && (store->SetFloat(a[0], Float(a[1])), true);
     },
     true},
    {"store string",
     {Arg(K::Text, "KEY"), Arg(K::Text, "\"TEXT\"")},
     "",
     "write a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         return store && (store->SetString(a[0], a[1]), true);
     },
     true},
    {"clock set",
     {Arg(K::LocalTime, "2026-03-01T09:30:00.0000000+01:00")},
     "",
     "the local date and time the game sees",
     [](ScriptContext& r, const Args& a) {
         // Dereferenced without a test because the row's LocalTime kind has accepted the text
         // already. A row that took this argument as Text would make it undefined behaviour.
         ScriptClock(r.World()).Set(*engine::ParseRoundTripAsWritten(a[0]));
         return true;
     }},
    {"clock advance",
     {Arg(K::Number, "SECONDS", kClockShift)},
     "",
     "the local date and time the game sees",
     [](ScriptContext& r, const Args& a) {
         // duration_cast drops what is smaller than one tick, rounding toward zero. A negative
         // number of seconds moves the clock back, within the range the row gives.
         ScriptClock(r.World()).Advance(
             std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(Number(a[0]))));
         return true;
     }},
    {"click",
     {Arg(K::Text, "PATH")},
     "",
     "click the button on the object at `PATH` (`Canvas/Menu/Play`) as a player would",
     [](ScriptContext& r, const Args& a) {
         // Goes by the object's path, so a playtest needs no screen position for it. The result
         // names the obstacle when the click does not land, and that becomes the failure message.
         const auto result = r.World().Get<engine::UiEvents>().Click(a[0]);
         return result == engine::UiEvents::ClickResult::Clicked ||
                r.Fail("expected a click on \"" + a[0] + "\", found " + ClickResultName(result));
     },
     true},
    {"click-at",
     {Arg(K::Number, "X", kScreenPoint), Arg(K::Number, "Y", kScreenPoint)},
     "pixels from the top-left",
     "press and release at a screen point, hit-tested",
     [](ScriptContext& r, const Args& a) {
         // Unlike `click`, this goes by position, so what the hit test finds there decides. The
         // point counts from the top-left, whereas the touch and pointer commands below count from
         // the bottom-left: on a screen 1080 high, y = 100 here is about y = 980 there.
         const auto result = r.World().Get<engine::UiEvents>().ClickAt(Point(a, 0));
         return result == engine::UiEvents::ClickResult::Clicked ||
                r.Fail(fmt::format("expected a click at ({}, {}), found {}", a[0], a[1],
                                   ClickResultName(result)));
     },
     true},
    {"gui-click",
     {Arg(K::Number, "X", kScreenPoint), Arg(K::Number, "Y", kScreenPoint)},
     "pixels from the top-left",
     "a click for the immediate-mode screens at a screen point",
     [](ScriptContext& r, const Args& a) {
         // No answer comes back on whether a control took the click, so the command succeeds
         // either way and a playtest must check the effect with an `expect`.
         r.World().Get<engine::Gui>().InjectClick(Point(a, 0));
         return true;
     },
     true},
    {"slider",
     {Arg(K::Text, "PATH"), Arg(K::Number, "VALUE")},
     "",
     "drag the slider at `PATH` to `VALUE`",
     [](ScriptContext& r, const Args& a) {
         // A false answer is reported with one message that names what the slider needs, without
         // saying which condition failed.
         return r.World().Get<engine::UiEvents>().SetSliderValue(a[0], Float(a[1])) ||
                r.Fail("expected a shown, interactable slider at \"" + a[0] + "\"");
     },
     true},
    {"touch begin",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Number, "X", kScreenPoint),
      Arg(K::Number, "Y", kScreenPoint)},
     "",
     "a finger; input positions count from the bottom-left, y up; the first finger down also drives the "
     "pointer, as in the window, so a tap presses buttons",
     [](ScriptContext& r, const Args& a) {
         // The finger's number only tells touches apart. The handler does not remember which
         // fingers are down, so it is for the playtest to begin a touch before it moves or ends
         // it.
         r.Input().TouchBegin(Integer(a[0]), Point(a, 1));
         return true;
     }},
    {"touch move",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Number, "X", kScreenPoint),
      Arg(K::Number, "Y", kScreenPoint)},
     "",
     "a finger; input positions count from the bottom-left, y up; the first finger down also drives the "
     "pointer, as in the window, so a tap presses buttons",
     [](ScriptContext& r, const Args& a) {
         r.Input().TouchMove(Integer(a[0]), Point(a, 1));
         return true;
     }},
    {"touch end",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Number, "X", kScreenPoint),
      Arg(K::Number, "Y", kScreenPoint)},
     "",
     "a finger; input positions count from the bottom-left, y up; the first finger down also drives the "
     "pointer, as in the window, so a tap presses buttons",
     [](ScriptContext& r, const Args& a) {
         r.Input().TouchEnd(Integer(a[0]), Point(a, 1));
         return true;
     }},
    {"touch cancel",
     {Arg(K::Integer, "FINGER", kFingerId)},
     "",
     "a finger; input positions count from the bottom-left, y up; the first finger down also drives the "
     "pointer, as in the window, so a tap presses buttons",
     [](ScriptContext& r, const Args& a) {
         // Takes no position, unlike `touch end`.
         r.Input().TouchCancel(Integer(a[0]));
         return true;
     }},
    {"touch begin-on",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Text, "PATH")},
     "",
     "a finger down on, or moved onto, the middle of the UI object at `PATH` as the screen lays it out",
     [](ScriptContext& r, const Args& a) {
         // The centre is worked out when the command runs, from the layout of that moment, and
         // goes to the input unchanged. CentreOf must therefore answer in the input's own
         // coordinates, counted from the bottom-left.
         engine::Vec2 at;
         if (!r.CentreOf(a[1], at)) {
             return false;
         }
         r.Input().TouchBegin(Integer(a[0]), at);
         return true;
     }},
    {"touch move-onto",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Text, "PATH")},
     "",
     "a finger down on, or moved onto, the middle of the UI object at `PATH` as the screen lays it out",
     [](ScriptContext& r, const Args& a) {
         // The centre is asked for again here, so the finger goes to where the object is now, even
         // if it has moved since the touch began.
         engine::Vec2 at;
         if (!r.CentreOf(a[1], at)) {
             return false;
         }
         r.Input().TouchMove(Integer(a[0]), at);
         return true;
     }},
    {"touch end-on",
     {Arg(K::Integer, "FINGER", kFingerId), Arg(K::Text, "PATH")},
     "",
     "a finger lifted at the middle of the UI object at `PATH`: after `touch begin-on` there, a tap "
     "wherever the screen puts the object",
     [](ScriptContext& r, const Args& a) {
         // If the object has moved since `touch begin-on`, the finger lifts at the new centre and
         // not where it went down, which can make a drag of what was meant as a tap.
         engine::Vec2 at;
         if (!r.CentreOf(a[1], at)) {
             return false;
         }
         r.Input().TouchEnd(Integer(a[0]), at);
         return true;
     }},
    {"pointer move",
     {Arg(K::Number, "X", kScreenPoint), Arg(K::Number, "Y", kScreenPoint)},
     "",
     "the mouse (bottom-left, y up)",
     [](ScriptContext& r, const Args& a) {
         r.Input().PointerMove(Point(a, 0));
         return true;
     }},
    {"pointer down",
     {Optional(K::Integer, "BUTTON", kPointerButton)},
     "",
     "the mouse (bottom-left, y up)",
     [](ScriptContext& r, const Args& a) {
         // An argument left out is absent from the list, not empty, so empty() is the test for it;
         // button 0 is the default.
         r.Input().PointerDown(a.empty() ? 0 : Integer(a[0]));
         return true;
     }},
    {"pointer up",
     {Optional(K::Integer, "BUTTON", kPointerButton)},
     "",
     "the mouse (bottom-left, y up)",
     [](ScriptContext& r, const Args& a) {
         // Has the same default as `pointer down`. A button pressed by number must be released by
         // the same number, or another one is let go.
         r.Input().PointerUp(a.empty() ? 0 : Integer(a[0]));
         return true;
     }},
    {"pointer click",
     {Arg(K::Number, "X", kScreenPoint), Arg(K::Number, "Y", kScreenPoint)},
     "",
     "the mouse (bottom-left, y up)",
     [](ScriptContext& r, const Args& a) {
         r.Input().PointerClick(Point(a, 0));
         return true;
     }},
    {"tilt",
     {Arg(K::Number, "X", kGravities), Arg(K::Number, "Y", kGravities), Arg(K::Number, "Z", kGravities)},
     "g",
     "the accelerometer, in g (lying flat: `0 0 -1`)",
     [](ScriptContext& r, const Args& a) {
         r.Input().SetAcceleration({Float(a[0]), Float(a[1]), Float(a[2])});
         return true;
     }},
    {"key down",
     {Arg(K::Key, "NAME")},
     "",
     "a key: `a`, `1`, `space`, `left`, `escape`, `left shift`, ...; the bus drives on the arrows or WASD, "
     "`space` is the handbrake, `h` the horn",
     [](ScriptContext& r, const Args& a) {
         // The row's Key kind has checked that the name is known, so the optional is dereferenced
         // directly. The pad commands below rely on their own kinds in the same way.
         r.Input().KeyDown(*engine::KeyFromName(a[0]));
         return true;
     }},
    {"key up",
     {Arg(K::Key, "NAME")},
     "",
     "a key: `a`, `1`, `space`, `left`, `escape`, `left shift`, ...; the bus drives on the arrows or WASD, "
     "`space` is the handbrake, `h` the horn",
     [](ScriptContext& r, const Args& a) {
         r.Input().KeyUp(*engine::KeyFromName(a[0]));
         return true;
     }},
    {"pad axis",
     {Arg(K::PadAxis, "NAME"), Arg(K::Number, "VALUE")},
     "",
     "a game pad's axis: `left-x`, `left-y`, `right-x`, `right-y` (-1 .. 1, right and up positive), "
     "`trigger-left`, `trigger-right` (0 .. 1)",
     [](ScriptContext& r, const Args& a) {
         r.Input().SetPadAxis(*engine::PadAxisFromName(a[0]), Float(a[1]));
         return true;
     }},
    {"pad down",
     {Arg(K::PadButton, "NAME")},
     "",
     "a game pad's button: `a`, `b`, `x`, `y`, `start`, `back`, `left-stick`, `left-shoulder`, `dpad-up`, "
     "...",
     [](ScriptContext& r, const Args& a) {
         r.Input().PadButtonDown(*engine::PadButtonFromName(a[0]));
         return true;
     }},
    {"pad up",
     {Arg(K::PadButton, "NAME")},
     "",
     "a game pad's button: `a`, `b`, `x`, `y`, `start`, `back`, `left-stick`, `left-shoulder`, `dpad-up`, "
     "...",
     [](ScriptContext& r, const Args& a) {
         r.Input().PadButtonUp(*engine::PadButtonFromName(a[0]));
         return true;
     }},
    {"trigger enter",
     {Arg(K::Text, "PATH"), Arg(K::Text, "OTHER_PATH")},
     "",
     "the collider on `OTHER_PATH` enters or leaves the trigger of `PATH`",
     [](ScriptContext& r, const Args& a) { return TriggerEvent(r, a, true); },
     true},
    {"trigger exit",
     {Arg(K::Text, "PATH"), Arg(K::Text, "OTHER_PATH")},
     "",
     "the collider on `OTHER_PATH` enters or leaves the trigger of `PATH`",
     [](ScriptContext& r, const Args& a) { return TriggerEvent(r, a, false); },
     true},
    {"mark",
     {Arg(K::Text, "PATH")},
     "",
     "remember where the object at `PATH` stands now, for `expect moved`",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (object) {
             // Kept under the path exactly as written, so `expect moved` must spell it alike. A
             // second mark of the same path replaces the first. The height is stored too but left
             // out of the comparison.
             r.Marks()[a[0]] = object->GetTransform().Position();
         }
         // An object that is not found fails the command and leaves an earlier mark of that path
         // as it was.
         return object != nullptr;
     }},
    {"expect log",
     {Arg(K::Text, "\"TEXT\"")},
     "",
     "some log line so far is (not) exactly `TEXT`",
     [](ScriptContext& r, const Args& a) {
         // The failure message gives the number of lines searched, which tells an empty log from
         // one that holds other lines.
         return r.Log().Contains(a[0]) ||
                r.Fail(fmt::format("expected the log line \"{}\", found it not among {} lines", a[0],
                                   r.Log().Texts().size()));
     }},
    {"expect no-log",
     {Arg(K::Text, "\"TEXT\"")},
     "",
     "some log line so far is (not) exactly `TEXT`",
     [](ScriptContext& r, const Args& a) {
         // Speaks for the log up to this command: a line that comes later is not caught, so this
         // belongs after the frames that could have logged it.
         return !r.Log().Contains(a[0]) || r.Fail("expected no log line \"" + a[0] + "\", found it");
     }},
    {"expect store int",
     {Arg(K::Text, "KEY"), Arg(K::Integer, "N")},
     "",
     "a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         // The value is read once to compare and once more as text for the message. No frame runs
         // between the two, so both show the same state.
         return store && ExpectStored(r, a[0], store->GetInt(a[0]), Integer(a[1]),
                                      std::to_string(store->GetInt(a[0])), a[1]);
     }},
    {"expect store float",
     {Arg(K::Text, "KEY"), Arg(K::Number, "X")},
     "",
     "a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         // The stored float must equal the narrowed text exactly. The message shows the value with
         // six significant digits, enough to recognise it but not to tell close neighbours apart.
         return store && ExpectStored(r, a[0], store->GetFloat(a[0]), Float(a[1]),
                                      fmt::format("{:g}", store->GetFloat(a[0])), a[1]);
     }},
    {"expect store string",
     {Arg(K::Text, "KEY"), Arg(K::Text, "\"TEXT\"")},
     "",
     "a progress value",
     [](ScriptContext& r, const Args& a) {
         engine::ProgressStore* store = r.Store();
         // The text found is put in quotes for the message, while the expected one appears as the
         // playtest wrote it.
         return store && ExpectStored(r, a[0], store->GetString(a[0]), a[1],
                                      QuotedForMessage(store->GetString(a[0])), a[1]);
     }},
    {"expect active",
     {Arg(K::Text, "PATH"), OneOf("yes|no", {"yes", "no"})},
     "",
     "the object is (not) active in the hierarchy",
     [](ScriptContext& r, const Args& a) {
         // FindObject is used directly so that an absent object is no failure in itself: it counts
         // as inactive. `expect active PATH no` thus holds for an object that was destroyed or
         // never made.
         engine::SceneObject* object = r.World().FindObject(a[0]);
         const bool active = object && object->ActiveInHierarchy();
         // Holds when both sides agree. An inactive object with `no` gives false == false and
         // passes; the same object with `yes` gives false == true and falls through to the
         // message.
         if (active == (a[1] == "yes")) {
             return true;
         }
         // The message tells a missing object from an inactive one, though the test above treats
         // them alike, since a mistyped path is a common cause of a failed `yes`.
         return r.Fail("expected \"" + a[0] + "\" to be " + (a[1] == "yes" ? "active" : "inactive") +
                       ", found it " +
                       (!object  ? "missing"
                        : active ? "active"
                                 : "inactive"));
     }},
    {"expect label",
     {Arg(K::Text, "PATH"), Arg(K::Text, "\"TEXT\"")},
     "",
     "the text label on the object reads `TEXT`",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         auto* text = object->GetComponent<engine::Text>();
         if (!text) {
             return r.Fail("expected a text label on \"" + a[0] + "\", found none");
         }
         // The whole label must match, capitals and spaces included; there is no search for a part
         // of it.
         return text->text == a[1] ||
                r.Fail("expected \"" + a[0] + "\" to read \"" + a[1] + "\", found \"" + text->text + "\"");
     }},
    {"expect scene",
     {Arg(K::Word, "NAME")},
     "",
     "the active scene",
     [](ScriptContext& r, const Args& a) {
         const std::string& active = r.World().Scenes().ActiveName();
         return active == a[0] || r.Fail("expected scene \"" + a[0] + "\", found \"" + active + "\"");
     }},
    {"expect key",
     {Arg(K::Key, "NAME"), OneOf("held|free", {"held", "free"})},
     "",
     "a key's state in the last frame",
     [](ScriptContext& r, const Args& a) {
         const bool held = r.World().Get<engine::Input>().GetKey(*engine::KeyFromName(a[0]));
         return held == (a[1] == "held") ||
                r.Fail("expected key \"" + a[0] + "\" " + a[1] + ", found it " + (held ? "held" : "free"));
     }},
    {"expect field",
     {Arg(K::Text, "PATH"), Arg(K::Word, "Type.field"), Arg(K::Text, "VALUE"),
      Optional(K::Number, "TOL", kTolerance)},
     "",
     "an editor field of the first component of that type on the object (`.member` and `[index]` "
     "reach inside): numbers as they read back, vectors and colours as `x,y,z`, names, `true`/`false`, "
     "references by path or `none`, lists by their length; numbers within `TOL` when given",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         std::string problem;
         // FindField and FieldHolds both write their reason to `problem`. The second runs only
         // when the first found a field, so the text there belongs to the step that failed.
         const std::optional<FieldView> field = FindField(*object, a[1], problem);
         const std::optional<bool> holds =
             field ? FieldHolds(*field, a[2], a.size() > 3 ? Number(a[3]) : 0.0, problem) : std::nullopt;
         // Three outcomes: an empty optional means that nothing could be compared, false that the
         // values were compared and differ, true that they agree. Only the first uses `problem`; a
         // difference is reported below with the value found.
         if (!holds) {
             return r.Fail(problem);
         }
         // `field` holds a value here, since `holds` could not have one without it.
         return *holds || r.Fail("expected \"" + a[0] + "\" " + a[1] + " to be " + a[2] + ", found " +
                                 FieldText(*field));
     }},
    {"expect position",
     {Arg(K::Text, "PATH"), Arg(K::Number, "X"), Arg(K::Number, "Y"), Arg(K::Number, "Z"),
      Arg(K::Number, "TOL", kTolerance)},
     "metres",
     "the object's position in the world, each axis within `TOL`",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         const engine::Vec3 p = object->GetTransform().Position();
         const engine::Vec3 wanted(Float(a[1]), Float(a[2]), Float(a[3]));
         // The tolerance forms a box, not a ball. With TOL 0.5, an object off by 0.4 on all three
         // axes passes, although it stands about 0.69 m away.
         const bool near = std::abs(p.x - wanted.x) <= Float(a[4]) &&
                           std::abs(p.y - wanted.y) <= Float(a[4]) && std::abs(p.z - wanted.z) <= Float(a[4]);
         return near || r.Fail(fmt::format(
                            "expected \"{}\" at ({}, {}, {}) within {}, found ({:.3f}, {:.3f}, {:.3f})", a[0],
                            a[1], a[2], a[3], a[4], p.x, p.y, p.z));
     }},
    {"expect volume",
     {Arg(K::Number, "X"), Optional(K::Number, "TOL", kTolerance)},
     "",
     "the master volume, 0 to 1 (exactly, or within `TOL`)",
     [](ScriptContext& r, const Args& a) {
         const float volume = engine::Audio::MasterVolumeOf(r.World());
         // Without a tolerance only the exact float passes. With `expect volume 0.5 0.01`, a
         // volume of 0.505 passes through the second half. The size is tested before a[1] is read.
         const bool near =
             volume == Float(a[0]) || (a.size() > 1 && std::abs(volume - Float(a[0])) <= Float(a[1]));
         return near || r.Fail(fmt::format("expected the master volume {}, found {:g}", a[0], volume));
     }},
    {"expect clock",
     {OneOf("running|paused", {"running", "paused"})},
     "",
     "the game clock runs, or is paused (the pause holds it at a time scale of 0.0000001)",
     [](ScriptContext& r, const Args& a) {
         const float scale = r.World().Clock().TimeScale();
         // The limit lies far above the pause's 0.0000001 and far below normal speed, so neither
         // needs an exact comparison of floats. A slowed game at 0.5 counts as running.
         const bool paused = scale < 0.001f;
         return paused == (a[0] == "paused") ||
                r.Fail(fmt::format("expected the clock {}, found it {} (time scale {:g})", a[0],
                                   paused ? "paused" : "running", scale));
     }},
    {"expect colour",
     {Arg(K::Text, "PATH"), Arg(K::Text, "COLOUR"), Optional(K::Number, "TOL", kTolerance)},
     "",
     "the colour of the text or image on the object: `\"#rrggbb\"` or `\"#rrggbbaa\"` (quoted: `#` starts "
     "a comment), or `r,g,b[,a]` from 0 to 1; each channel within half a byte unless `TOL`",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         // Points into the live component and is used before another frame runs. A text is
         // preferred to an image when the object has both.
         const engine::Color* colour = nullptr;
         if (auto* text = object->GetComponent<engine::Text>()) {
             colour = &text->color;
         } else if (auto* image = object->GetComponent<engine::Image>()) {
             colour = &image->color;
         }
         if (!colour) {
             return r.Fail("expected a text or an image on \"" + a[0] + "\", found neither");
         }
         // The row takes the colour as plain Text, so its form is checked here, and a bad one
         // fails with the forms that are accepted.
         const std::optional<engine::Color> wanted = ParseColour(a[1]);
         if (!wanted) {
             return r.Fail("\"" + a[1] +
                           "\" is no colour (\"#rrggbb\", \"#rrggbbaa\" or r,g,b[,a] from 0 to 1)");
         }
         // Half of one step of a byte, about 0.00196. Wanted hex 40 is 64/255 = 0.25098: a channel
         // at 0.25 is 0.00098 away and passes, while the next step, 65/255 = 0.2549, is 0.0039
         // away and fails. Alpha is compared as strictly as the rest.
         const float tolerance = a.size() > 2 ? Float(a[2]) : 0.5f / 255.0f;
         const auto near = [&](float x, float y) { return std::abs(x - y) <= tolerance; };
         return (near(colour->r, wanted->r) && near(colour->g, wanted->g) && near(colour->b, wanted->b) &&
                 near(colour->a, wanted->a)) ||
                r.Fail("expected \"" + a[0] + "\" in " + a[1] + ", found " + ColourText(*colour));
     }},
    {"expect interactable",
     {Arg(K::Text, "PATH"), OneOf("yes|no", {"yes", "no"})},
     "",
     "a player can (not) press the button or slider on the object: interactable, enabled, on an active "
     "object",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         const std::string why = PressableProblem(*object);
         // Handled apart from the other reasons so that `expect interactable PATH no` fails on an
         // object without a widget. Otherwise a wrong path to some plain object would pass as not
         // pressable.
         if (why == "no button or slider") {
             return r.Fail("expected a button or a slider on \"" + a[0] + "\", found neither");
         }
         const bool pressable = why.empty();
         // When the widget cannot be pressed, `why` gives the obstacle for the message; when it
         // can, `why` is empty and the word "pressable" stands in.
         return pressable == (a[1] == "yes") ||
                r.Fail("expected \"" + a[0] + "\" " +
                       (a[1] == "yes" ? "to be pressable" : "not to be pressable") + ", found it " +
                       (pressable ? "pressable" : why));
     }},
    {"expect moved",
     {Arg(K::Text, "PATH"), Arg(K::Number, "METRES", kTolerance)},
     "",
     "the object at `PATH` stands at least `METRES` across the ground from where `mark PATH` found it",
     [](ScriptContext& r, const Args& a) {
         engine::SceneObject* object = r.Object(a[0]);
         if (!object) {
             return false;
         }
         // at() throws when the path was not marked. The position is copied, so it stays as marked
         // whatever the object does.
         const engine::Vec3 from = r.Marks().at(a[0]); // the parser saw the mark
         // A straight line between the two points, not the length of the way driven. From (0, 1,
         // 0) to (3, 5, 4) this gives 5 m: the 4 m of height do not count. A bus that drove round
         // and came back has moved 0 m.
         const float moved = glm::distance(Ground(*object), engine::Vec2(from.x, from.z));
         return moved >= Float(a[1]) ||
                r.Fail(fmt::format("expected \"{}\" to have moved at least {} m, found {:.2f} m", a[0], a[1],
                                   moved));
     }},
};

} // namespace

// Finds the command whose name begins `words`, and sets `nameWords` to how many words the name
// takes; the arguments start there. For `expect store int coins 5` the first three words match, so
// nameWords is 3. When nothing matches, the result is null and nameWords keeps its old value.
const ScriptCommandSpec* FindScriptCommand(const std::vector<std::string>& words, std::size_t& nameWords) {
    // Built at the first call and kept. The keys and pointers refer to rows of kCommands, which is
    // const and so does not move them.
    static const std::map<std::string_view, const ScriptCommandSpec*> byName = [] {
        std::map<std::string_view, const ScriptCommandSpec*> names;
        for (const ScriptCommandSpec& spec : kCommands) {
            // emplace keeps the first row of a name, so a second row with the same name could not
            // be reached.
            names.emplace(spec.name, &spec);
        }
        return names;
    }();
    // Longest name first, so that a longer name wins over a shorter one it begins with. Three is
    // the length of the longest names, such as `expect store float`; a name of four words needs a
    // higher limit here. With no words the count starts at 0 and the loop is skipped, so words[0]
    // is not read.
    for (std::size_t n = std::min<std::size_t>(3, words.size()); n >= 1; --n) {
        std::string name = words[0];
        for (std::size_t i = 1; i < n; ++i) {
            name += " " + words[i];
        }
        if (auto it = byName.find(name); it != byName.end()) {
            nameWords = n;
            return it->second;
        }
    }
    return nullptr;
}

// ---- the table as Markdown ----

std::string ScriptCommandSpec::Usage() const {
    // Gives, for example, `until scene NAME [REAL_SECONDS]`, with brackets round an optional
    // argument, or `click-at X Y (pixels from the top-left)`, with the row's note at the end.
    std::string usage(name);
    for (const ScriptArg& arg : args) {
        usage += arg.optional ? " [" + std::string(arg.name) + "]" : " " + std::string(arg.name);
    }
    if (!note.empty()) {
        usage += " (" + std::string(note) + ")";
    }
    return usage;
}

// The table is built during the program's static initialisation, so an initialiser of a global in
// another source file must not call this: the table may not be there yet.
const std::vector<ScriptCommandSpec>& ScriptCommands() {
    return kCommands;
}

// Rows next to each other with the same help text share one line of the table, their usages joined
// by commas. To be grouped, commands must stand together in kCommands and have identical help.
std::string ScriptCommandsMarkdown() {
    std::string table = "| command | |\n|---|---|\n";
    // There is no step in the loop's head: the end of the body moves i past the whole group.
    for (std::size_t i = 0; i < kCommands.size();) {
        std::string usages;
        std::size_t j = i;
        // The first comparison is of a row with itself, so the group holds at least one command
        // and the outer loop moves on.
        for (; j < kCommands.size() && kCommands[j].help == kCommands[i].help; ++j) {
            // A bar inside a cell ends the cell, code span or not: it is escaped.
            std::string usage = kCommands[j].Usage();
            // The search resumes two places on because the backslash pushes the bar one place
            // right. In `yes|no` the bar is at 3, goes to 4 after the insertion, and the search
            // continues at 5; from 4 it would find the same bar again without end.
            for (std::size_t bar = usage.find('|'); bar != std::string::npos;
                 bar = usage.find('|', bar + 2)) {
                usage.insert(bar, "\\");
            }
            usages += (j == i ? "`" : ", `") + usage + "`";
        }
        table += "| " + usages + " | " + std::string(kCommands[i].help) + " |\n";
        i = j;
    }
    return table;
}

} // namespace busgame
