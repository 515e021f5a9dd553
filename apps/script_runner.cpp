#include "apps/script_runner.h"

#include "apps/scene_query.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/physics/collider.h"
#include "engine/platform/local_time.h"
#include "engine/store/progress_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

namespace busgame {

namespace {

// ---- reading ----

bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                problem = "a quoted text is not closed";
                return false;
            }
            words.push_back(std::move(word));
        } else {
            const std::size_t end = line.find_first_of(" \t\r", i);
            words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// What each argument must be: n a number, i an integer, k a key name, b yes/no, w any word, s a
// text. A trailing '?' makes the rest optional.
struct Form {
    std::string usage;
    std::string args;
};

const std::map<std::string, Form>& Forms() {
    static const std::map<std::string, Form> forms = {
        {"frames", {"frames N", "i"}},
        {"seconds", {"seconds S (game seconds)", "n"}},
        {"screen", {"screen WIDTH HEIGHT", "ii"}},
        {"until scene", {"until scene NAME [REAL_SECONDS]", "w?n"}},
        {"until active", {"until active PATH [REAL_SECONDS]", "s?n"}},
        {"until log", {"until log \"TEXT\" [REAL_SECONDS]", "s?n"}},
        {"store int", {"store int KEY VALUE", "si"}},
        {"store float", {"store float KEY VALUE", "sn"}},
        {"store string", {"store string KEY \"TEXT\"", "ss"}},
        {"clock set", {"clock set 2026-03-01T09:30:00.0000000+01:00", "w"}},
        {"clock advance", {"clock advance SECONDS", "n"}},
        {"click", {"click PATH", "s"}},
        {"click-at", {"click-at X Y (pixels from the top-left)", "nn"}},
        {"gui-click", {"gui-click X Y (pixels from the top-left)", "nn"}},
        {"slider", {"slider PATH VALUE", "sn"}},
        {"touch begin", {"touch begin FINGER X Y", "inn"}},
        {"touch move", {"touch move FINGER X Y", "inn"}},
        {"touch end", {"touch end FINGER X Y", "inn"}},
        {"touch cancel", {"touch cancel FINGER", "i"}},
        {"pointer move", {"pointer move X Y", "nn"}},
        {"pointer down", {"pointer down [BUTTON]", "?i"}},
        {"pointer up", {"pointer up [BUTTON]", "?i"}},
        {"pointer click", {"pointer click X Y", "nn"}},
        {"tilt", {"tilt X Y Z (g)", "nnn"}},
        {"key down", {"key down NAME", "k"}},
        {"key up", {"key up NAME", "k"}},
        {"trigger enter", {"trigger enter PATH OTHER_PATH", "ss"}},
        {"trigger exit", {"trigger exit PATH OTHER_PATH", "ss"}},
        {"expect log", {"expect log \"TEXT\"", "s"}},
        {"expect no-log", {"expect no-log \"TEXT\"", "s"}},
        {"expect store int", {"expect store int KEY VALUE", "si"}},
        {"expect store float", {"expect store float KEY VALUE", "sn"}},
        {"expect store string", {"expect store string KEY \"TEXT\"", "ss"}},
        {"expect active", {"expect active PATH yes|no", "sb"}},
        {"expect label", {"expect label PATH \"TEXT\"", "ss"}},
        {"expect scene", {"expect scene NAME", "w"}},
        {"expect key", {"expect key NAME held|free", "kw"}},
    };
    return forms;
}

// The form of a command: the longest run of its leading words that names one.
const Form* FindForm(const std::vector<std::string>& words, std::size_t& nameWords) {
    for (std::size_t n = std::min<std::size_t>(3, words.size()); n >= 1; --n) {
        std::string name = words[0];
        for (std::size_t i = 1; i < n; ++i) {
            name += " " + words[i];
        }
        if (auto it = Forms().find(name); it != Forms().end()) {
            nameWords = n;
            return &it->second;
        }
    }
    return nullptr;
}

bool CheckArguments(const Form& form, const std::vector<std::string>& args, std::string& problem) {
    std::size_t required = 0;
    std::size_t total = 0;
    bool optional = false;
    for (char kind : form.args) {
        if (kind == '?') {
            optional = true;
            continue;
        }
        ++total;
        required += optional ? 0 : 1;
    }
    if (args.size() < required || args.size() > total) {
        problem = "expected \"" + form.usage + "\"";
        return false;
    }
    std::size_t index = 0;
    for (char kind : form.args) {
        if (kind == '?') {
            continue;
        }
        if (index >= args.size()) {
            break;
        }
        const std::string& arg = args[index++];
        double number = 0.0;
        int integer = 0;
        if (kind == 'n' && !ParseDouble(arg, number)) {
            problem = "\"" + arg + "\" is not a number (" + form.usage + ")";
        } else if (kind == 'i' && !ParseInt(arg, integer)) {
            problem = "\"" + arg + "\" is not an integer (" + form.usage + ")";
        } else if (kind == 'k' && !engine::KeyFromName(arg)) {
            problem = "\"" + arg + "\" names no key (keys read \"a\", \"space\", \"left\", ...)";
        } else if (kind == 'b' && arg != "yes" && arg != "no") {
            problem = "\"" + arg + "\" is neither yes nor no (" + form.usage + ")";
        }
        if (!problem.empty()) {
            return false;
        }
    }
    if (form.usage.starts_with("expect key") && args[1] != "held" && args[1] != "free") {
        problem = "\"" + args[1] + "\" is neither held nor free (" + form.usage + ")";
        return false;
    }
    if (form.usage.starts_with("clock set") && !engine::ParseRoundTripAsWritten(args[0], &problem)) {
        problem = "\"" + args[0] + "\" is not a local date and time: " + problem;
        return false;
    }
    return true;
}

// ---- running ----

class Runner {
public:
    Runner(const Script& script, BootedGame& game, std::ostream& out)
        : m_script(script), m_game(game), m_world(*game.world), m_out(out) {}

    bool Run(std::string& error);

private:
    bool Do(const std::string& name, const std::vector<std::string>& args);
    bool Fail(std::string what) {
        m_problem = std::move(what);
        return false;
    }
    void Frame() { StepHeadless(m_world, true); }
    bool StepUntil(const std::function<bool()>& done, double realSeconds, const std::string& what);
    engine::SceneObject* Object(const std::string& path);
    engine::ScriptedInput& Script() { return m_world.Get<engine::Input>().Script(); }

    const busgame::Script& m_script;
    BootedGame& m_game;
    engine::World& m_world;
    std::ostream& m_out;
    std::string m_problem;
};

static double Number(const std::string& s) {
    double v = 0.0;
    ParseDouble(s, v);
    return v;
}
static int Integer(const std::string& s) {
    int v = 0;
    ParseInt(s, v);
    return v;
}
static engine::Vec2 Point(const std::vector<std::string>& args, std::size_t at) {
    return {static_cast<float>(Number(args[at])), static_cast<float>(Number(args[at + 1]))};
}

bool Runner::Run(std::string& error) {
    for (const ScriptCommand& command : m_script.commands) {
        std::size_t nameWords = 0;
        FindForm(command.words, nameWords);
        std::string name = command.words[0];
        for (std::size_t i = 1; i < nameWords; ++i) {
            name += " " + command.words[i];
        }
        const std::vector<std::string> args(command.words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                                            command.words.end());
        if (!Do(name, args)) {
            error = fmt::format("{}:{}: {}", m_script.file, command.line, m_problem);
            return false;
        }
    }
    m_out << "playtest " << m_script.file << ": " << m_script.commands.size() << " commands, passed after "
          << m_world.Clock().FrameCount() << " frames\n";
    return true;
}

engine::SceneObject* Runner::Object(const std::string& path) {
    engine::SceneObject* object = m_world.FindObject(path);
    if (!object) {
        Fail("no object \"" + path + "\" in scene \"" + m_world.Scenes().ActiveName() + "\"");
    }
    return object;
}

bool Runner::StepUntil(const std::function<bool()>& done, double realSeconds, const std::string& what) {
    const double until = m_world.Clock().RealTime() + realSeconds;
    while (!done()) {
        if (m_world.Clock().RealTime() >= until) {
            return Fail(fmt::format("expected {} within {:g} s, found it not so (scene \"{}\")", what,
                                    realSeconds, m_world.Scenes().ActiveName()));
        }
        Frame();
    }
    return true;
}

const char* ClickResultName(engine::UiEvents::ClickResult result) {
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

bool Runner::Do(const std::string& name, const std::vector<std::string>& args) {
    engine::ProgressStore* store = m_world.Find<engine::ProgressStore>();
    if (name == "frames") {
        for (int i = 0; i < Integer(args[0]); ++i) {
            Frame();
        }
    } else if (name == "seconds") {
        const double until = m_world.Clock().Time() + Number(args[0]);
        return StepUntil([&] { return m_world.Clock().Time() >= until - 1e-9; }, Number(args[0]) * 1e7 + 60.0,
                         args[0] + " game seconds to pass");
    } else if (name == "screen") {
        m_world.Screen().width = Integer(args[0]);
        m_world.Screen().height = Integer(args[1]);
    } else if (name == "until scene") {
        return StepUntil([&] { return m_world.Scenes().ActiveName() == args[0]; },
                         args.size() > 1 ? Number(args[1]) : 60.0, "scene \"" + args[0] + "\"");
    } else if (name == "until active") {
        return StepUntil(
            [&] {
                engine::SceneObject* o = m_world.FindObject(args[0]);
                return o && o->ActiveInHierarchy();
            },
            args.size() > 1 ? Number(args[1]) : 60.0, "\"" + args[0] + "\" active");
    } else if (name == "until log") {
        return StepUntil([&] { return m_game.log->Contains(args[0]); },
                         args.size() > 1 ? Number(args[1]) : 60.0, "the log line \"" + args[0] + "\"");
    } else if (name.starts_with("store ")) {
        if (!store) {
            return Fail("the game has no progress store");
        }
        if (name == "store int") {
            store->SetInt(args[0], Integer(args[1]));
        } else if (name == "store float") {
            store->SetFloat(args[0], static_cast<float>(Number(args[1])));
        } else {
            store->SetString(args[0], args[1]);
        }
    } else if (name == "clock set" || name == "clock advance") {
        auto* clock = dynamic_cast<engine::FakeLocalClock*>(m_world.Find<engine::LocalClock>());
        if (!clock) {
            clock = &static_cast<engine::FakeLocalClock&>(
                m_world.Provide<engine::LocalClock>(std::make_unique<engine::FakeLocalClock>()));
        }
        if (name == "clock set") {
            clock->Set(*engine::ParseRoundTripAsWritten(args[0]));
        } else {
            clock->Advance(
                std::chrono::duration_cast<engine::Ticks>(std::chrono::duration<double>(Number(args[0]))));
        }
    } else if (name == "click") {
        const auto result = m_world.Get<engine::UiEvents>().Click(args[0]);
        if (result != engine::UiEvents::ClickResult::Clicked) {
            return Fail("expected a click on \"" + args[0] + "\", found " + ClickResultName(result));
        }
    } else if (name == "click-at") {
        const auto result = m_world.Get<engine::UiEvents>().ClickAt(Point(args, 0));
        if (result != engine::UiEvents::ClickResult::Clicked) {
            return Fail(fmt::format("expected a click at ({}, {}), found {}", args[0], args[1],
                                    ClickResultName(result)));
        }
    } else if (name == "gui-click") {
        m_world.Get<engine::Gui>().InjectClick(Point(args, 0));
    } else if (name == "slider") {
        if (!m_world.Get<engine::UiEvents>().SetSliderValue(args[0], static_cast<float>(Number(args[1])))) {
            return Fail("expected a shown, interactable slider at \"" + args[0] + "\"");
        }
    } else if (name == "touch begin") {
        Script().TouchBegin(Integer(args[0]), Point(args, 1));
    } else if (name == "touch move") {
        Script().TouchMove(Integer(args[0]), Point(args, 1));
    } else if (name == "touch end") {
        Script().TouchEnd(Integer(args[0]), Point(args, 1));
    } else if (name == "touch cancel") {
        Script().TouchCancel(Integer(args[0]));
    } else if (name == "pointer move") {
        Script().PointerMove(Point(args, 0));
    } else if (name == "pointer down") {
        Script().PointerDown(args.empty() ? 0 : Integer(args[0]));
    } else if (name == "pointer up") {
        Script().PointerUp(args.empty() ? 0 : Integer(args[0]));
    } else if (name == "pointer click") {
        Script().PointerClick(Point(args, 0));
    } else if (name == "tilt") {
        Script().SetAcceleration({static_cast<float>(Number(args[0])), static_cast<float>(Number(args[1])),
                                  static_cast<float>(Number(args[2]))});
    } else if (name == "key down") {
        Script().KeyDown(*engine::KeyFromName(args[0]));
    } else if (name == "key up") {
        Script().KeyUp(*engine::KeyFromName(args[0]));
    } else if (name == "trigger enter" || name == "trigger exit") {
        engine::SceneObject* receiver = Object(args[0]);
        engine::SceneObject* other = receiver ? Object(args[1]) : nullptr;
        if (!other) {
            return false;
        }
        auto* collider = other->GetComponent<engine::Collider>();
        if (!collider) {
            return Fail("expected a collider on \"" + args[1] + "\", found none");
        }
        if (name == "trigger enter") {
            m_world.SendTriggerEnter(*receiver, *collider);
        } else {
            m_world.SendTriggerExit(*receiver, *collider);
        }
    } else if (name == "expect log" || name == "expect no-log") {
        const bool seen = m_game.log->Contains(args[0]);
        if (name == "expect log" && !seen) {
            return Fail(fmt::format("expected the log line \"{}\", found it not among {} lines", args[0],
                                    m_game.log->Texts().size()));
        }
        if (name == "expect no-log" && seen) {
            return Fail("expected no log line \"" + args[0] + "\", found it");
        }
    } else if (name.starts_with("expect store")) {
        if (!store) {
            return Fail("the game has no progress store");
        }
        std::string seen;
        if (name == "expect store int") {
            seen = std::to_string(store->GetInt(args[0]));
            if (store->GetInt(args[0]) == Integer(args[1])) {
                return true;
            }
        } else if (name == "expect store float") {
            seen = fmt::format("{:g}", store->GetFloat(args[0]));
            if (store->GetFloat(args[0]) == static_cast<float>(Number(args[1]))) {
                return true;
            }
        } else {
            seen = "\"" + store->GetString(args[0]) + "\"";
            if (store->GetString(args[0]) == args[1]) {
                return true;
            }
        }
        return Fail("expected \"" + args[0] + "\" to hold " + args[1] + ", found " + seen);
    } else if (name == "expect active") {
        engine::SceneObject* object = m_world.FindObject(args[0]);
        const bool active = object && object->ActiveInHierarchy();
        if (active != (args[1] == "yes")) {
            return Fail("expected \"" + args[0] + "\" to be " + (args[1] == "yes" ? "active" : "inactive") +
                        ", found it " +
                        (!object  ? "missing"
                         : active ? "active"
                                  : "inactive"));
        }
    } else if (name == "expect label") {
        engine::SceneObject* object = Object(args[0]);
        if (!object) {
            return false;
        }
        auto* text = object->GetComponent<engine::Text>();
        if (!text) {
            return Fail("expected a text label on \"" + args[0] + "\", found none");
        }
        if (text->text != args[1]) {
            return Fail("expected \"" + args[0] + "\" to read \"" + args[1] + "\", found \"" + text->text +
                        "\"");
        }
    } else if (name == "expect scene") {
        if (m_world.Scenes().ActiveName() != args[0]) {
            return Fail("expected scene \"" + args[0] + "\", found \"" + m_world.Scenes().ActiveName() +
                        "\"");
        }
    } else if (name == "expect key") {
        const bool held = m_world.Get<engine::Input>().GetKey(*engine::KeyFromName(args[0]));
        if (held != (args[1] == "held")) {
            return Fail("expected key \"" + args[0] + "\" " + args[1] + ", found it " +
                        (held ? "held" : "free"));
        }
    }
    return true;
}

} // namespace

bool ParseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
    Script script;
    script.file = file;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        ScriptCommand command;
        command.line = number;
        std::string problem;
        if (!Tokenize(line, command.words, problem)) {
            error = fmt::format("{}:{}: {}", file, number, problem);
            return false;
        }
        if (command.words.empty()) {
            continue;
        }
        std::size_t nameWords = 0;
        const Form* form = FindForm(command.words, nameWords);
        if (!form) {
            error = fmt::format("{}:{}: unknown command \"{}\"", file, number,
                                line.substr(line.find_first_not_of(" \t")));
            return false;
        }
        const std::vector<std::string> args(command.words.begin() + static_cast<std::ptrdiff_t>(nameWords),
                                            command.words.end());
        if (!CheckArguments(*form, args, problem)) {
            error = fmt::format("{}:{}: {}", file, number, problem);
            return false;
        }
        script.commands.push_back(std::move(command));
    }
    out = std::move(script);
    return true;
}

bool LoadScript(const std::string& file, Script& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "busgame: [" + file + "] the playtest cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(file, text.str(), out, error);
}

bool RunScript(const Script& script, BootedGame& game, std::ostream& out, std::string& error) {
    Runner runner(script, game, out);
    return runner.Run(error);
}

int RunScriptCommand(const std::string& file, const BootOptions& boot, std::ostream& out, std::ostream& err) {
    Script script;
    std::string error;
    if (!LoadScript(file, script, error)) {
        err << error << "\n";
        return 2;
    }
    BootOptions options = boot;
    options.deterministic = true;
    std::optional<BootedGame> game = BootGame(options, error);
    if (!game) {
        return 1; // BootGame has said why
    }
    if (!RunScript(script, *game, out, error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace busgame
