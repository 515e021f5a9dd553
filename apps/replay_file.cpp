// Section index: words; events; writing; reading the header; reading the body; the
// data fingerprint.

#include "apps/replay_file.h"

#include "engine/base/printable_text.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace busgame {

namespace {

// ---- words ----

std::string Join(const std::vector<std::string>& words) {
    // Each word goes through QuoteWord, so that the reader's SplitWords can tell the spaces
    // between words from what belongs to a word.
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += QuoteWord(word);
    }
    return line;
}

// ---- events ----

struct EventName {
    engine::InputEvent::Type type;
    std::string_view name;
};

// The one table for both directions: NameOf writes from it and ParseEvent reads from it. A type
// without a row here is written as "?", a kind that ParseEvent refuses, so a new event type needs
// a row as well as a case in both switches.
constexpr EventName kEventNames[] = {
    {engine::InputEvent::Type::TouchDown, "touch-down"},
    {engine::InputEvent::Type::TouchMove, "touch-move"},
    {engine::InputEvent::Type::TouchUp, "touch-up"},
    {engine::InputEvent::Type::TouchCancel, "touch-cancel"},
    {engine::InputEvent::Type::PointerMove, "pointer-move"},
    {engine::InputEvent::Type::PointerDown, "pointer-down"},
    {engine::InputEvent::Type::PointerUp, "pointer-up"},
    {engine::InputEvent::Type::Acceleration, "tilt"},
    {engine::InputEvent::Type::KeyDown, "key-down"},
    {engine::InputEvent::Type::KeyUp, "key-up"},
    {engine::InputEvent::Type::PadConnected, "pad-connected"},
    {engine::InputEvent::Type::PadDisconnected, "pad-disconnected"},
    {engine::InputEvent::Type::PadAxisMoved, "pad-axis"},
    {engine::InputEvent::Type::PadButtonDown, "pad-down"},
    {engine::InputEvent::Type::PadButtonUp, "pad-up"},
};

// After a touch's point: the mouse made it (InputEvent::fromMouse).
constexpr std::string_view kMouseWord = "mouse";

// The word for the type in an `e` line. "?" stands for a type the table lacks and matches no row
// on reading.
std::string_view NameOf(engine::InputEvent::Type type) {
    for (const EventName& entry : kEventNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "?";
}

// The event of `words` (after "e"); false with the reason.
bool ParseEvent(const std::vector<std::string>& words, engine::InputEvent& out, std::string& problem) {
    using Type = engine::InputEvent::Type;
    // Stays null both when the kind is missing and when no row has it; the two get different
    // messages below.
    const EventName* named = nullptr;
    for (const EventName& entry : kEventNames) {
        if (words.size() > 1 && words[1] == entry.name) {
            named = &entry;
        }
    }
    if (!named) {
        problem = words.size() > 1 ? "an unknown input event \"" + words[1] + "\""
                                   : "an input event without a kind";
        return false;
    }
    // Checks the number of values after the kind. `words` also holds "e" and the kind, hence n +
    // 2: "e touch-down 0 10 20" has five words and passes args(3). It has to run before `number`
    // and `integer`, which index `words` without a check of their own; the || chains below keep
    // that order.
    const auto args = [&](std::size_t n) {
        if (words.size() != n + 2) {
            problem = fmt::format("\"{}\" takes {} values, found {}", named->name, n, words.size() - 2);
            return false;
        }
        return true;
    };
    // `at` counts from the start of the line, so the first value is at 2. `into` is written only
    // when the word parses.
    const auto number = [&](std::size_t at, float& into) {
        const auto value = ParseNumber<float>(words[at]);
        if (!value) {
            problem = fmt::format("\"{}\": \"{}\" is not a finite number", named->name, words[at]);
            return false;
        }
        into = *value;
        return true;
    };
    const auto integer = [&](std::size_t at, int& into) {
        const auto value = ParseNumber<int>(words[at]);
        if (!value) {
            problem = fmt::format("\"{}\": \"{}\" is not an integer", named->name, words[at]);
            return false;
        }
        into = *value;
        return true;
    };
    // Built apart from `out`, which is assigned only at the end: a refused line leaves the
    // caller's event as it was.
    engine::InputEvent e;
    switch (named->type) {
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::PointerDown:
    case Type::PointerUp: {
        int id = 0;
        engine::Vec2 at{0.0f};
        // A touch the mouse made says so after its point: the on-screen controls tell them apart.
        const bool touch = named->type != Type::PointerDown && named->type != Type::PointerUp;
        // "e touch-down 0 10 20 mouse" has six words, so it skips the count of three values. With
        // another sixth word this is false and args(3) refuses the line, and so it does for a
        // pointer event with a sixth word.
        const bool mouse = touch && words.size() == 6 && words[5] == kMouseWord;
        if ((!mouse && !args(3)) || !integer(2, id) || !number(3, at.x) || !number(4, at.y)) {
            return false;
        }
        if (named->type == Type::TouchDown) {
            e = engine::InputEvent::TouchDown(id, at);
        } else if (named->type == Type::TouchMove) {
            e = engine::InputEvent::TouchMove(id, at);
        } else if (named->type == Type::TouchUp) {
            e = engine::InputEvent::TouchUp(id, at);
        } else if (named->type == Type::PointerDown) {
            e = engine::InputEvent::PointerDown(id, at);
        } else {
            e = engine::InputEvent::PointerUp(id, at);
        }
        // Set after the branches above, since each of them replaces the whole of `e`.
        e.fromMouse = mouse;
        break;
    }
    case Type::TouchCancel: {
        int id = 0;
        if (!args(1) || !integer(2, id)) {
            return false;
        }
        e = engine::InputEvent::TouchCancel(id);
        break;
    }
    case Type::PointerMove: {
        engine::Vec2 at{0.0f};
        if (!args(2) || !number(2, at.x) || !number(3, at.y)) {
            return false;
        }
        e = engine::InputEvent::PointerMove(at);
        break;
    }
    case Type::Acceleration: {
        engine::Vec3 g{0.0f};
        if (!args(3) || !number(2, g.x) || !number(3, g.y) || !number(4, g.z)) {
            return false;
        }
        e = engine::InputEvent::Accelerate(g);
        break;
    }
    case Type::KeyDown:
    case Type::KeyUp: {
        if (!args(1)) {
            return false;
        }
        // Keys, pad axes and pad buttons are kept by name, not by number, so a recorded line does
        // not depend on the order of their enums.
        const std::optional<engine::Key> key = engine::KeyFromName(words[2]);
        if (!key) {
            problem = "\"" + words[2] + "\" names no key";
            return false;
        }
        e = named->type == Type::KeyDown ? engine::InputEvent::KeyDown(*key)
                                         : engine::InputEvent::KeyUp(*key);
        break;
    }
    case Type::PadConnected:
    case Type::PadDisconnected:
        if (!args(0)) {
            return false;
        }
        e = named->type == Type::PadConnected ? engine::InputEvent::PadConnected()
                                              : engine::InputEvent::PadDisconnected();
        break;
    case Type::PadAxisMoved: {
        float value = 0.0f;
        // The axis name is at 2 and its value at 3. The value is parsed first, so a line wrong in
        // both is refused for its number.
        if (!args(2) || !number(3, value)) {
            return false;
        }
        const std::optional<engine::PadAxis> axis = engine::PadAxisFromName(words[2]);
        if (!axis) {
            problem = "\"" + words[2] + "\" names no pad axis";
            return false;
        }
        e = engine::InputEvent::PadAxisMoved(*axis, value);
        break;
    }
    case Type::PadButtonDown:
    case Type::PadButtonUp: {
        if (!args(1)) {
            return false;
        }
        const std::optional<engine::PadButton> button = engine::PadButtonFromName(words[2]);
        if (!button) {
            problem = "\"" + words[2] + "\" names no pad button";
            return false;
        }
        e = named->type == Type::PadButtonDown ? engine::InputEvent::PadButtonDown(*button)
                                               : engine::InputEvent::PadButtonUp(*button);
        break;
    }
    }
    out = e;
    return true;
}

} // namespace

// ---- writing ----

std::string ExactNumber(double value) {
    // Without a precision, to_chars writes the shortest text that reads back as the same value,
    // whatever the locale. A replay needs this: a rounded number would feed the game a different
    // input. The buffer is ample for that form.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// An overload of its own, not a call of the one for double: 0.1f is written "0.1" here, but
// widened to double first it would come out as "0.10000000149011612".
std::string ExactNumber(float value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string FormatDuration(double seconds) {
    return "d " + ExactNumber(seconds);
}

std::string FormatScreen(int width, int height) {
    return fmt::format("s {} {}", width, height);
}

std::string FormatEvent(const engine::InputEvent& e) {
    using Type = engine::InputEvent::Type;
    // The tag and the kind, such as "e touch-down"; the cases add the values in the order
    // ParseEvent reads them.
    std::string head = "e " + std::string(NameOf(e.type));
    switch (e.type) {
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::PointerDown:
    case Type::PointerUp: {
        // The flag is dropped for pointer events, because ParseEvent takes no sixth word for them.
        const bool mouse = e.fromMouse && e.type != Type::PointerDown && e.type != Type::PointerUp;
        return fmt::format("{} {} {} {}{}", head, e.id, ExactNumber(e.position.x), ExactNumber(e.position.y),
                           mouse ? " " + std::string(kMouseWord) : std::string());
    }
    case Type::TouchCancel:
        return fmt::format("{} {}", head, e.id);
    case Type::PointerMove:
        return fmt::format("{} {} {}", head, ExactNumber(e.position.x), ExactNumber(e.position.y));
    case Type::Acceleration:
        return fmt::format("{} {} {} {}", head, ExactNumber(e.acceleration.x), ExactNumber(e.acceleration.y),
                           ExactNumber(e.acceleration.z));
    case Type::KeyDown:
    case Type::KeyUp:
        // The input ignores a key it does not know; nothing of it needs keeping.
        if (e.key == engine::Key::Unknown || e.key == engine::Key::Count) {
            // An empty result means that there is no line to keep. It must not go into the body
            // given to WriteReplay: it would become a blank line, which has no tag and which
            // ReadItem refuses.
            return "";
        }
        return head + " " + QuoteWord(engine::KeyName(e.key));
    case Type::PadConnected:
    case Type::PadDisconnected:
        return head;
    case Type::PadAxisMoved:
        // For a pad event `id` holds the axis or the button. It is checked against the enum's
        // Count before the cast, so that the name is asked only of a value in range.
        if (e.id < 0 || e.id >= static_cast<int>(engine::PadAxis::Count)) {
            return "";
        }
        return head + " " + QuoteWord(engine::PadAxisName(static_cast<engine::PadAxis>(e.id))) + " " +
               ExactNumber(e.value);
    case Type::PadButtonDown:
    case Type::PadButtonUp:
        if (e.id < 0 || e.id >= static_cast<int>(engine::PadButton::Count)) {
            return "";
        }
        return head + " " + QuoteWord(engine::PadButtonName(static_cast<engine::PadButton>(e.id)));
    }
    return "";
}

std::string FormatAction(const std::vector<std::string>& words) {
    // `words` needs at least the command: ReadItem refuses an "a" with nothing after it.
    return "a " + Join(words);
}

std::string FormatClock(const engine::LocalMoment& moment) {
    // The ticks are counted in UTC and the offset is kept beside them in minutes, so a moment two
    // hours ahead of UTC ends in 120. ReadItem accepts offsets of up to a day either way.
    return fmt::format("c {} {}", moment.sinceEpochUtc.count(), moment.offsetMinutes);
}

std::string FormatDriving(const engine::DrivingInput& input) {
    // The order is the one in which ReadItem fills DrivingInput. The horn is written as a digit,
    // since the reader takes only "0" or "1" there.
    return fmt::format("i {} {} {} {} {}", ExactNumber(input.throttle), ExactNumber(input.steering),
                       ExactNumber(input.brake), ExactNumber(input.handbrake), input.horn ? 1 : 0);
}

std::string FormatFrames(std::int64_t frames) {
    // One line stands for a run of frames: "f 120" is 120 of them. The reader refuses a run of
    // less than one.
    return fmt::format("f {}", frames);
}

bool SameDrivingInput(const engine::DrivingInput& a, const engine::DrivingInput& b) {
    // Compared exactly, without a tolerance: inputs that differ in the last bit are different,
    // just as ExactNumber would write them differently.
    return a.throttle == b.throttle && a.steering == b.steering && a.brake == b.brake &&
           a.handbrake == b.handbrake && a.horn == b.horn;
}

// Writes the whole file as text. The header's order is fixed, because ParseReplay reads the fields
// one after another and names two of them by line number in its messages. `frames` must be the sum
// of the body's "f" lines and `endHash` 16 characters long, or the file is refused on reading.
std::string WriteReplay(const ReplayHeader& header, const std::vector<std::string>& body, std::int64_t frames,
                        std::string_view endHash) {
    std::string text = fmt::format("{} {}\n", kReplayMagic, kReplayFormatVersion);
    text += "program " + QuoteWord(header.program) + "\n";
    text += "build " + QuoteWord(header.build) + "\n";
    text += "data " + QuoteWord(header.data) + "\n";
    text += fmt::format("seed {}\nlevel {}\nbus {}\nstart-frame {}\n", header.seed, header.level, header.bus,
                        header.startFrame);
    // The number of entries comes first, since nothing else tells the reader where they end.
    text += fmt::format("store {}\n", header.store.size());
    for (const engine::ProgressEntry& entry : header.store) {
        // The text follows the type held, and the type's name is written before it: 1 as an int
        // and 1 as a float may look the same, and ReadStoreEntry picks the type by that name.
        std::string value;
        if (const int* i = std::get_if<int>(&entry.value)) {
            value = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            value = ExactNumber(*f);
        } else {
            value = QuoteWord(std::get<std::string>(entry.value));
        }
        text += std::string(engine::ProgressTypeName(engine::TypeOf(entry.value))) + " " +
                QuoteWord(entry.key) + " " + value + "\n";
    }
    text += "frames\n";
    for (const std::string& line : body) {
        text += line + "\n";
    }
    text += fmt::format("end {} {}\n", frames, endHash);
    // The hash covers everything so far, including the line feed after the end line. ParseReplay
    // cuts its body at the same place, so the two must change together.
    return text + "check " + Hex64(Fnv1a64(text)) + "\n";
}

// ---- reading the header ----

namespace {

// Walks the text line by line, holding the current line, its words and its number, and the first
// error met. An error stays: once Failed() is true it does not go back to false. The file name and
// the text are referred to, not copied, so both must outlive the reader.
class Reader {
public:
    Reader(const std::string& file, std::string_view text) : m_file(file), m_text(text) {}

    // The next line and its words; false at the end of the text.
    bool Next() {
        // The text must end in a line feed, as the body cut by ParseReplay does. Without one,
        // `end` would be npos and end + 1 would wrap to 0, back to the start of the text.
        if (m_at >= m_text.size()) {
            return false;
        }
        const std::size_t end = m_text.find('\n', m_at);
        m_line = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        ++m_number;
        std::string problem;
        // A line that does not split still returns true, because false means only the end of the
        // text. Callers therefore ask Failed() after each Next().
        if (!SplitWords(m_line, kReplayWords, m_words, problem)) {
            Fail(problem);
        }
        return true;
    }
    // Refers to the reader's own words: the next call of Next() replaces them.
    const std::vector<std::string>& Words() const { return m_words; }
    int Number() const { return m_number; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

    // Keeps the first problem and ignores later ones, which are often only its consequences. It
    // returns false in either case, so that a caller can write `return in.Fail(...)`.
    bool Fail(const std::string& problem) {
        if (m_error.empty()) {
            // The problem may quote the line: its control bytes are shown escaped.
            m_error = fmt::format("{}:{}: {}", m_file, m_number, engine::PrintableText(problem));
        }
        return false;
    }
    // The line "NAME VALUE"; the value in `value`.
    bool Field(std::string_view name, std::string& value) {
        if (!Next()) {
            // Next() does not count a line it did not find, so this message carries the number of
            // the last line there is.
            return Fail(fmt::format("expected \"{} ...\", found the end of the file", name));
        }
        if (Failed()) {
            return false;
        }
        // Exactly two words: a value with spaces has to be quoted, as WriteReplay does through
        // QuoteWord.
        if (m_words.size() != 2 || m_words[0] != name) {
            return Fail(fmt::format("expected \"{} VALUE\", found \"{}\"", name, std::string(m_line)));
        }
        value = m_words[1];
        return true;
    }
    // Reads a field as a T of at least `min`, `min` itself included. `value` is left alone when
    // the line is refused.
    template <class T>
    bool NumberField(std::string_view name, T& value, T min) {
        std::string text;
        if (!Field(name, text)) {
            return false;
        }
        const std::optional<T> parsed = ParseNumber<T>(text);
        if (!parsed || *parsed < min) {
            return Fail(
                fmt::format("\"{}\" holds \"{}\", not a whole number of at least {}", name, text, min));
        }
        value = *parsed;
        return true;
    }

private:
    const std::string& m_file;
    std::string_view m_text;
    std::size_t m_at = 0;
    int m_number = 0;
    std::string_view m_line;
    std::vector<std::string> m_words;
    std::string m_error;
};

// Reads the current line as "TYPE KEY VALUE"; the caller has already moved the reader to it. A
// refused line may leave the key set, and ParseReplay drops such an entry.
bool ReadStoreEntry(Reader& in, engine::ProgressEntry& entry) {
    const std::vector<std::string>& w = in.Words();
    if (w.size() != 3) {
        return in.Fail("expected a stored value \"int|float|string KEY VALUE\"");
    }
    entry.key = w[1];
    if (w[0] == "int") {
        const auto value = ParseNumber<int>(w[2]);
        if (!value) {
            return in.Fail("\"" + w[1] + "\": \"" + w[2] + "\" is not a 32-bit integer");
        }
        // The type assigned decides what the entry holds from here on, which is why each branch
        // parses into exactly its own type.
        entry.value = *value;
    } else if (w[0] == "float") {
        const auto value = ParseNumber<float>(w[2]);
        if (!value) {
            return in.Fail("\"" + w[1] + "\": \"" + w[2] + "\" is not a finite float");
        }
        entry.value = *value;
    } else if (w[0] == "string") {
        entry.value = w[2];
    } else {
        return in.Fail("\"" + w[0] + "\" is not a stored type (int, float or string)");
    }
    return true;
}

// ---- reading the body ----

bool ReadItem(Reader& in, ReplayItem& item) {
    const std::vector<std::string>& w = in.Words();
    // Counted from 1 at the top of the file, the header included, since one reader goes through
    // both.
    item.line = in.Number();
    // `n` includes the tag, so "s WIDTH HEIGHT" is 3. It runs before the words are indexed.
    const auto count = [&](std::size_t n, const char* usage) {
        return w.size() == n || in.Fail(std::string("expected \"") + usage + "\"");
    };
    // A blank line gives an empty tag, matches no branch and is refused at the end of the chain.
    const std::string tag = w.empty() ? std::string() : w[0];
    if (tag == "d") {
        item.kind = ReplayItem::Kind::Duration;
        if (!count(2, "d SECONDS")) {
            return false;
        }
        const auto seconds = ParseNumber<double>(w[1]);
        // Zero is a valid duration; only negative ones are refused.
        if (!seconds || *seconds < 0.0) {
            return in.Fail("\"" + w[1] + "\" is not a frame duration in seconds");
        }
        item.seconds = *seconds;
    } else if (tag == "s") {
        item.kind = ReplayItem::Kind::Screen;
        if (!count(3, "s WIDTH HEIGHT")) {
            return false;
        }
        const auto width = ParseNumber<int>(w[1]);
        const auto height = ParseNumber<int>(w[2]);
        if (!width || !height || *width <= 0 || *height <= 0) {
            return in.Fail("\"" + w[1] + " " + w[2] + "\" is not a screen size in pixels");
        }
        item.width = *width;
        item.height = *height;
    } else if (tag == "e") {
        item.kind = ReplayItem::Kind::Event;
        std::string problem;
        if (!ParseEvent(w, item.event, problem)) {
            return in.Fail(problem);
        }
    } else if (tag == "a") {
        item.kind = ReplayItem::Kind::Action;
        if (w.size() < 2) {
            return in.Fail("expected \"a COMMAND ...\"");
        }
        // Everything after the tag. Whether the command exists is not checked here.
        item.words.assign(w.begin() + 1, w.end());
    } else if (tag == "c") {
        item.kind = ReplayItem::Kind::Clock;
        if (!count(3, "c TICKS OFFSET_MINUTES")) {
            return false;
        }
        const auto ticks = ParseNumber<std::int64_t>(w[1]);
        const auto offset = ParseNumber<int>(w[2]);
        // The offset must lie within a day, -1440 to 1440 minutes. The ticks have no bound but 64
        // bits, so a moment before the epoch is accepted.
        if (!ticks || !offset || *offset < -24 * 60 || *offset > 24 * 60) {
            return in.Fail("\"" + w[1] + " " + w[2] + "\" is not a reading of the local clock");
        }
        item.moment = {engine::Ticks(*ticks), *offset};
    } else if (tag == "i") {
        item.kind = ReplayItem::Kind::Driving;
        if (!count(6, "i THROTTLE STEERING BRAKE HANDBRAKE HORN")) {
            return false;
        }
        const auto throttle = ParseNumber<float>(w[1]);
        const auto steering = ParseNumber<float>(w[2]);
        const auto brake = ParseNumber<float>(w[3]);
        const auto handbrake = ParseNumber<float>(w[4]);
        // The four numbers only have to parse; their range is not checked here. The horn is
        // compared as text, so "01" or "true" is refused.
        if (!throttle || !steering || !brake || !handbrake || (w[5] != "0" && w[5] != "1")) {
            return in.Fail("expected a driving input of four numbers and 0 or 1");
        }
        item.driving = {*throttle, *steering, *brake, *handbrake, w[5] == "1"};
    } else if (tag == "f") {
        item.kind = ReplayItem::Kind::Frames;
        if (!count(2, "f FRAMES")) {
            return false;
        }
        const auto frames = ParseNumber<std::int64_t>(w[1]);
        if (!frames || *frames < 1) {
            return in.Fail("\"" + w[1] + "\" is not a number of frames");
        }
        item.frames = *frames;
    } else {
        return in.Fail("\"" + tag + "\" begins no line of a replay's body (d, s, e, a, c, i or f)");
    }
    return true;
}

} // namespace

// Checks the file as a whole first (its beginning, version, line count and check line), then reads
// the header, the stored values and the body with one Reader. `out` is written only on success; on
// failure `error` names the file and, once the reader has started, the line.
bool ParseReplay(const std::string& file, std::string_view text, Replay& out, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = file + ": " + engine::PrintableText(why);
        return false;
    };
    // The space belongs to the comparison: a longer first word that merely begins with the magic
    // does not pass.
    const std::string magic = fmt::format("{} ", kReplayMagic);
    if (!text.starts_with(magic)) {
        // At most 40 bytes of the first line are quoted. In a text without a line feed `find`
        // gives npos, and the 40 applies.
        const std::string_view first = text.substr(0, std::min<std::size_t>(text.find('\n'), 40));
        return refuse(fmt::format("not a busgame replay (it begins \"{}\", a replay begins \"{}{}\")", first,
                                  magic, kReplayFormatVersion));
    }
    const std::string_view versionText = text.substr(magic.size(), text.find('\n') - magic.size());
    // Asked before the version is compared: the CR would make the right version look like a
    // foreign one and give a misleading message.
    if (versionText.ends_with('\r')) {
        return refuse("its lines end in CR LF, a replay's in LF alone (was it saved by a text editor?)");
    }
    if (versionText != std::to_string(kReplayFormatVersion)) {
        return refuse(fmt::format("a replay of format version {}; this busgame plays version {}",
                                  std::string(versionText), kReplayFormatVersion));
    }
    // Counted before anything is held: each line becomes an item of a hundred bytes or more.
    if (const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        lines > kReplayLimits.lines) {
        return refuse(fmt::format("{} lines, more than a replay holds ({}); not a busgame replay", lines,
                                  kReplayLimits.lines));
    }
    // The last line checks every byte before it: a file cut short or changed by hand is refused
    // whole, before any of it is read as a session.
    const std::size_t checkAt = text.rfind("\ncheck ");
    // The search runs from the end, so an earlier line that begins with "check " is not taken for
    // the last one. The closing line feed is required because the length of the hash is worked out
    // from it below.
    if (checkAt == std::string_view::npos || !text.ends_with("\n")) {
        return refuse("damaged: it ends without its check line (cut short?)");
    }
    // checkAt is at the line feed before "check", and + 1 keeps it in the body, as it was in the
    // text that WriteReplay hashed.
    const std::string_view body = text.substr(0, checkAt + 1);
    // "\ncheck " is 7 characters and the closing line feed 1 more, hence 7 and 8. With a 16-digit
    // hash the text ends at checkAt + 24, and 24 - 8 leaves 16. The subtraction cannot go below
    // zero: the text ends in a line feed, so it has at least 8 characters from checkAt on.
    const std::string_view written = text.substr(checkAt + 7, text.size() - checkAt - 8);
    if (written != Hex64(Fnv1a64(body))) {
        return refuse("damaged: its check line does not match its contents (cut short or edited)");
    }

    Replay replay;
    Reader in(file, body);
    in.Next(); // the format line, checked above
    ReplayHeader& h = replay.header;
    // Read wider than it is kept, so that a seed too large is noticed below and not cut:
    // 4294967295 passes, 4294967296 is refused.
    std::int64_t seed = 0;
    // The order is that of WriteReplay's lines, and || stops at the first field that fails.
    if (!in.Field("program", h.program) || !in.Field("build", h.build) || !in.Field("data", h.data) ||
        !in.NumberField<std::int64_t>("seed", seed, 0) || !in.NumberField<int>("level", h.level, 0) ||
        !in.NumberField<int>("bus", h.bus, 0) ||
        !in.NumberField<std::int64_t>("start-frame", h.startFrame, 0)) {
        error = in.Error();
        return false;
    }
    if (h.startFrame > kReplayLimits.frames) {
        error = fmt::format("{}:8: \"start-frame\" holds {}, more frames than a replay holds ({})", file,
                            h.startFrame, kReplayLimits.frames);
        return false;
    }
    if (seed > static_cast<std::int64_t>(UINT32_MAX)) {
        error = fmt::format("{}:5: \"seed\" holds {}, more than a 32-bit seed", file, seed);
        return false;
    }
    h.seed = static_cast<std::uint32_t>(seed);
    int entries = 0;
    if (!in.NumberField<int>("store", entries, 0)) {
        error = in.Error();
        return false;
    }
    // Nothing is reserved from the count, which is only a claim of the file. If it is too high,
    // the "frames" line is taken for an entry and refused for its one word; if too low, an entry
    // stands where "frames" is expected.
    for (int i = 0; i < entries; ++i) {
        engine::ProgressEntry entry;
        if (!in.Next()) {
            in.Fail(fmt::format("expected {} stored values, found {}", entries, i));
        }
        if (in.Failed() || !ReadStoreEntry(in, entry)) {
            error = in.Error();
            return false;
        }
        h.store.push_back(std::move(entry));
    }
    // If the line did not split, that error is already held, and the Fail below does not replace
    // it.
    if (!in.Next() || in.Failed() || in.Words() != std::vector<std::string>{"frames"}) {
        in.Fail("expected \"frames\" after the stored values");
        error = in.Error();
        return false;
    }
    // The sum of the "f" lines so far, held against the end line's count: "f 100" and "f 20" need
    // "end 120 ...".
    std::int64_t counted = 0;
    bool ended = false;
    while (in.Next()) {
        if (in.Failed()) {
            break;
        }
        const std::vector<std::string>& w = in.Words();
        if (ended) {
            in.Fail("a line after the end line");
            break;
        }
        if (!w.empty() && w[0] == "end") {
            // With a word too few or too many `frames` is empty, and the test stops before it
            // touches w[2]. Of the hash only the length is checked, the 16 digits that Hex64
            // writes.
            const auto frames = w.size() == 3 ? ParseNumber<std::int64_t>(w[1]) : std::nullopt;
            if (!frames || w[2].size() != 16) {
                in.Fail("expected \"end FRAMES STATE_HASH\"");
                break;
            }
            if (*frames != counted) {
                in.Fail(fmt::format("the end line counts {} frames, the body holds {}", *frames, counted));
                break;
            }
            replay.frames = *frames;
            replay.endHash = w[2];
            ended = true;
            continue;
        }
        ReplayItem item;
        if (!ReadItem(in, item)) {
            break;
        }
        if (item.kind == ReplayItem::Kind::Frames) {
            // Each count is checked before it is added: two near the 64-bit limit would overflow.
            if (item.frames > kReplayLimits.frames - counted) {
                // The sum is formed only when this count is itself within the limit, so the
                // message cannot overflow either; a larger count is shown alone.
                in.Fail(fmt::format("{} frames in all, more than a replay holds ({})",
                                    item.frames > kReplayLimits.frames ? item.frames : counted + item.frames,
                                    kReplayLimits.frames));
                break;
            }
            counted += item.frames;
        }
        replay.items.push_back(std::move(item));
    }
    // The body ran out without an end line. After an error the loop was left early, and that error
    // is the one to report.
    if (!in.Failed() && !ended) {
        in.Fail("expected the end line before the check line");
    }
    if (in.Failed()) {
        error = in.Error();
        return false;
    }
    out = std::move(replay);
    return true;
}

bool ReadReplay(const std::filesystem::path& file, Replay& out, std::string& error) {
    std::error_code ec;
    // Also fails for a file that is missing. The size is asked before reading, so that a huge file
    // is refused without being loaded.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kReplayLimits.bytes) {
        error = fmt::format("{}: {} bytes, far more than a replay holds; not a busgame replay", file.string(),
                            size);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has its fail bit set and not its end bit, and is caught here. An
    // empty file passes, and ParseReplay refuses it because it does not begin as a replay does.
    if (!in.good() && !in.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    return ParseReplay(file.string(), text.str(), out, error);
}

std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash) {
    // Takes the hash so far and carries on from it, so data can be hashed in pieces: "ab" gives
    // the same as "a" and then "b" with the first result passed in. The bytes are unsigned, since
    // a negative char would flip the upper bits as well, and the product wraps at 64 bits.
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

std::string Hex64(std::uint64_t value) {
    // Padded to 16 lower-case digits: 255 becomes "00000000000000ff". ParseReplay compares the
    // check line as text and wants 16 characters in the end line, so the width and the case
    // matter.
    return fmt::format("{:016x}", value);
}

// ---- the data fingerprint ----

std::string DataFingerprint(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Paths are kept relative to the data folder, so the same data in another place has the
        // same fingerprint.
        const std::filesystem::path relative = it->path().lexically_relative(dataDir);
        // Only the "playtests" directly in the data folder is left out; a folder of that name
        // further down has a longer relative path and counts.
        if (it->is_directory(ec) && relative == "playtests") {
            it.disable_recursion_pending();
        } else if (it->is_regular_file(ec)) {
            files.push_back(relative);
        }
    }
    if (ec) {
        // The walk stopped on an error, such as a missing folder. An empty answer keeps a hash of
        // half the files from passing for a fingerprint.
        return "";
    }
    // A directory is walked in no fixed order, and the hash depends on the order of its input.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv1a64("");
    for (const std::filesystem::path& relative : files) {
        const std::string name = relative.generic_string();
        // The + 1 takes in the string's closing zero, which parts the name from the contents:
        // without it a file "ab" holding "c" would hash like a file "a" holding "bc".
        // generic_string writes "/" on every platform.
        hash = Fnv1a64(std::string_view(name.c_str(), name.size() + 1), hash);
        std::ifstream in(dataDir / relative, std::ios::binary);
        char buffer[1 << 16];
        // The last read usually falls short and fails, yet has bytes to hash, hence the gcount. A
        // file of 100000 bytes comes as 65536 and then 34464; the read after that gets none and
        // ends the loop.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            hash = Fnv1a64(std::string_view(buffer, static_cast<std::size_t>(in.gcount())), hash);
        }
    }
    return Hex64(hash);
}

} // namespace busgame
