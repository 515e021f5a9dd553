/*
 * Turns JSON values into the typed values of a description and refuses what does not fit the
 * declared type. ParseValue picks a reader by the field's kind and calls itself for list elements
 * and struct members. A refusal goes through Expected or Fail, which throw, so the code after a
 * test can rely on what was tested. The Where passed along gains a step on the way into an element
 * or member and loses it on the way out, so a message names the exact place. References are kept
 * as text here and resolved once the whole file has been read.
 */
#include "engine/content/internal/scene_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::content_detail {

namespace {

bool IsNumber(const Json& j) {
    return j.is_number();
}

// A bound of a range as a message shows it: 0, not 0.0.
std::string BoundText(double bound) {
    // Whole numbers below 1e15 fit a long long exactly, so the cast is well defined: 31.0 is shown
    // as 31, while 0.5 goes on to the JSON dump.
    if (std::fabs(bound) < 1e15 && bound == std::floor(bound)) {
        return std::to_string(static_cast<long long>(bound));
    }
    return Json(bound).dump();
}

} // namespace

// A number as a float; a value outside the float range is refused rather than made infinite.
float SceneReader::ReadFloat(const Json& j, const Where& w, const std::string& expected,
                             const Json& whole) const {
    // `j` may be one element of a larger value. A wrong kind is reported against `whole`, so [1,
    // "a", 3] is found to be "an array of 3 values", while a number out of range is reported by
    // itself.
    if (!IsNumber(j)) {
        Expected(w, expected, whole);
    }
    double d = j.get<double>();
    // The test is negated so that NaN, which fails every ordered comparison, is refused together
    // with the infinities. 1e39 is a finite double but lies above FLT_MAX, so it is refused before
    // the cast.
    if (!(std::fabs(d) <= FLT_MAX)) {
        Expected(w, "a number within the range of a float", j);
    }
    return static_cast<float>(d);
}

// The range a field declares in its Describe; a value outside it loads but breaks play.
void SceneReader::CheckRange(const FieldRange& range, double value, bool integer, const Where& w,
                             const Json& j) const {
    if (range.IsAny()) {
        return;
    }
    const std::string kind = integer ? "an integer" : "a number";
    const std::size_t scenes = m_checks.buildSceneCount;
    // A build index is judged by the scene count alone, and the lowest and highest bounds are not
    // looked at. With 3 scenes, 2 passes and 3 is refused; with a count of 0 there is no upper
    // limit and only negative values are refused.
    if (range.buildIndex) {
        if (value < 0.0 || (scenes > 0 && value >= static_cast<double>(scenes))) {
            Expected(w,
                     scenes > 0
                         ? "a build index from 0 to " + std::to_string(scenes - 1) + " (the build lists " +
                               std::to_string(scenes) + (scenes == 1 ? " scene)" : " scenes)")
                         : std::string("a build index (from 0)"),
                     j);
        }
        return;
    }
    // The lower bound can be open or closed, the upper one is always included. With a lowest of 0
    // that is not included, the value 0 is refused as not being "a number above 0".
    const bool aboveLowest = range.lowestIncluded ? value >= range.lowest : value > range.lowest;
    if (!aboveLowest || value > range.highest) {
        std::string expected = kind;
        // An infinite bound means that side has no limit, so the message leaves it out.
        if (range.lowest != -std::numeric_limits<double>::infinity()) {
            expected += (range.lowestIncluded ? " from " : " above ") + BoundText(range.lowest);
        }
        if (range.highest != std::numeric_limits<double>::infinity()) {
            expected += " up to " + BoundText(range.highest);
        }
        Expected(w, expected, j);
    }
}

Quat SceneReader::ReadRotation(const Json& j, const Where& w) const {
    static const std::string expected =
        "a rotation ({\"euler\": [x, y, z]} in degrees, or {\"x\", \"y\", \"z\", \"w\"})";
    if (!j.is_object()) {
        Expected(w, expected, j);
    }
    // "euler" must be the only key. An object that mixes it with "x" has two keys, falls through
    // to the test for four and is refused there.
    if (j.size() == 1 && j.contains("euler")) {
        const Json& e = j["euler"];
        if (!e.is_array() || e.size() != 3) {
            Expected(w, expected, j);
        }
        Vec3 degrees(ReadFloat(e[0], w, expected, j), ReadFloat(e[1], w, expected, j),
                     ReadFloat(e[2], w, expected, j));
        return math::Euler(degrees);
    }
    // Exactly four keys, with these four present, leaves no room for a stray one.
    if (j.size() != 4 || !j.contains("x") || !j.contains("y") || !j.contains("z") || !j.contains("w")) {
        Expected(w, expected, j);
    }
    // The constructor takes w first, unlike the order in which the message lists the keys.
    Quat q(ReadFloat(j["w"], w, expected, j), ReadFloat(j["x"], w, expected, j),
           ReadFloat(j["y"], w, expected, j), ReadFloat(j["z"], w, expected, j));
    float length = glm::length(q);
    // A length near zero has no direction to keep and would blow up in the division below.
    // Components that are finite floats can still overflow when squared, as 1e20 does, and the
    // infinite length is caught here; the negated comparison catches NaN.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Expected(w, "a rotation (a quaternion of non-zero length)", j);
    }
    // Written-out unit quaternions come back bit for bit; others are made unit length.
    return std::fabs(length - 1.0f) <= 1e-5f ? q : q / length;
}

Color SceneReader::ReadColor(const Json& j, const Where& w) const {
    static const std::string expected = "a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\")";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so the seven-character form without an alpha pair is opaque.
            int channels[4] = {0, 0, 0, 255};
            bool ok = true;
            // Each pass reads one pair of digits after the '#'. For "#ff8000", i = 0 gives 15 * 16
            // + 15 = 255 in channel 0, i = 2 gives 8 * 16 + 0 = 128 in channel 1, and i = 4 gives
            // 0 in channel 2. A bad digit clears `ok`, and the channels are then not used.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]);
                int lo = HexDigit(s[i + 2]);
                ok = ok && hi >= 0 && lo >= 0;
                channels[i / 2] = hi * 16 + lo;
            }
            if (ok) {
                return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
            }
        }
        Expected(w, expected, j);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        Expected(w, expected, j);
    }
    // The fourth entry keeps its 1 when the array has only three numbers.
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        c[i] = ReadFloat(j[i], w, expected, j);
        if (c[i] < 0.0f || c[i] > 1.0f) {
            Expected(w, expected, j[i]); // most often a colour written in bytes (255)
        }
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// Both cases are accepted, so 'a' and 'A' give 10; the -1 for other characters is what ReadColor
// tests for.
int SceneReader::HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// The alternative set in the result follows from `type.kind`, and readers of the description rely
// on that match. `w` is changed during nested reads but is back as it was on return.
Value SceneReader::ParseValue(const FieldType& type, const Json& j, Where& w) const {
    switch (type.kind) {
    case FieldKind::Int: {
        // nlohmann stores non-negative literals as unsigned, so the unsigned test must come before
        // the signed reads: 18446744073709551615 read as signed would be -1 and pass both limits.
        // A literal such as 3.0 is a float and is refused.
        if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) ||
            j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX) {
            Expected(w, "an integer", j);
        }
        const int value = j.get<int>();
        CheckRange(type.range, value, true, w, j);
        return Value{value};
    }
    case FieldKind::Float: {
        const float value = ReadFloat(j, w, "a number", j);
        CheckRange(type.range, value, false, w, j);
        return Value{value};
    }
    case FieldKind::Bool:
        if (!j.is_boolean()) {
            Expected(w, "true or false", j);
        }
        return Value{j.get<bool>()};
    case FieldKind::String:
        if (!j.is_string()) {
            Expected(w, "a string", j);
        }
        return Value{j.get<std::string>()};
    case FieldKind::Vector2:
        return Value{ReadVector<2>(j, w)};
    case FieldKind::Vector3:
        return Value{ReadVector<3>(j, w)};
    case FieldKind::Quaternion:
        return Value{ReadRotation(j, w)};
    case FieldKind::Color:
        return Value{ReadColor(j, w)};
    case FieldKind::Enum:
        // Names must match exactly, and a number is not accepted in place of a name; the result
        // holds the enum's int value.
        if (j.is_string()) {
            for (const EnumValue& e : type.enumValues) {
                if (e.name == j.get_ref<const std::string&>()) {
                    return Value{e.value};
                }
            }
        }
        // Expected throws, so control does not run on into the List case.
        Expected(w, EnumExpectation(type), j);
    case FieldKind::List: {
        if (!j.is_array()) {
            Expected(w, "an array", j);
        }
        ValueList list(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // The step lets a fault in the third element end its place with "[2]". When the nested
            // call throws, the missing pop does no harm, as the message is already built.
            w.steps.push_back("[" + std::to_string(i) + "]");
            list[i] = ParseValue(*type.element, j[i], w);
            w.steps.pop_back();
        }
        return Value{std::move(list)};
    }
    // null gives a Target with both indices at -1, so "no object" and "no component" look alike.
    case FieldKind::ObjectRef:
        return ReadReference(j, w, Value{Target{}}, "a reference to an object");
    case FieldKind::ComponentRef:
        return ReadReference(j, w, Value{Target{}}, "a reference to a component (\"Path#Type\")");
    case FieldKind::Binding:
        return ReadReference(j, w, Value{BoundCall{}}, kBindingForm);
    case FieldKind::Struct:
        return ParseStruct(type, j, w);
    }
    Expected(w, "a value of a known kind", j);
}

// One entry per member, in member order; a member the file leaves out stays monostate and
// keeps the struct's default.
Value SceneReader::ParseStruct(const FieldType& type, const Json& j, Where& w) const {
    ValueList members(type.members.size());
    // The short array form is open only to structs made up of Float members, and it must give
    // every member, because position alone says which is which.
    if (AllNumbers(type) && j.is_array()) {
        if (j.size() != type.members.size()) {
            Expected(w, StructExpectation(type), j);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            w.steps.push_back("." + type.members[i].name);
            members[i] = ParseValue(*type.members[i].type, j[i], w);
            w.steps.pop_back();
        }
        return Value{std::move(members)};
    }
    if (!j.is_object()) {
        Expected(w, StructExpectation(type), j);
    }
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        // The value goes to the slot of the declared member, so the order of keys in the file has
        // no effect. For members a and b, {"b": 2} fills slot 1 and leaves slot 0 as monostate.
        auto member = std::find_if(type.members.begin(), type.members.end(),
                                   [&key](const FieldMember& m) { return m.name == key; });
        if (member == type.members.end()) {
            Fail(WhereText(w), "unknown member " + Quote(key) + " (" + StructExpectation(type) + ")");
        }
        const auto index = static_cast<std::size_t>(member - type.members.begin());
        w.steps.push_back("." + key);
        members[index] = ParseValue(*member->type, value, w);
        w.steps.pop_back();
    }
    return Value{std::move(members)};
}

// This also holds for a struct without members, since all_of is true over an empty range.
bool SceneReader::AllNumbers(const FieldType& type) {
    return std::all_of(type.members.begin(), type.members.end(),
                       [](const FieldMember& m) { return m.type->kind == FieldKind::Float; });
}

// For Float members a and b this gives "an array of 2 numbers (a, b) or an object of them"; the
// array is offered only where ParseStruct accepts one.
std::string SceneReader::StructExpectation(const FieldType& type) {
    std::string names;
    for (std::size_t i = 0; i < type.members.size(); ++i) {
        names += (i ? ", " : "") + type.members[i].name;
    }
    if (!AllNumbers(type)) {
        return "an object of " + names;
    }
    return "an array of " + std::to_string(type.members.size()) + " numbers (" + names +
           ") or an object of them";
}

std::string SceneReader::EnumExpectation(const FieldType& type) {
    std::string text = "one of ";
    for (std::size_t i = 0; i < type.enumValues.size(); ++i) {
        text += (i ? ", " : "") + type.enumValues[i].name;
    }
    return text;
}

// `none` is returned for null, so the caller decides which alternative an unset reference holds.
// An empty string is refused and does not count as null; other text is kept unchecked as
// Unresolved.
Value SceneReader::ReadReference(const Json& j, const Where& w, Value none, const char* expected) const {
    if (j.is_null()) {
        return none;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        Expected(w, expected, j);
    }
    return Value{Unresolved{j.get<std::string>()}};
}

OpArg SceneReader::ReadArgument(const OperationInfo& op, const TypeInfo& type, std::string_view written,
                                const std::string& text, const Where& w) const {
    // Spaces and tabs around the argument are dropped. Text of blanks alone makes both searches
    // return npos, which is handled apart because substr would throw on it.
    std::size_t begin = written.find_first_not_of(" \t");
    std::size_t end = written.find_last_not_of(" \t");
    written = begin == std::string_view::npos ? std::string_view() : written.substr(begin, end - begin + 1);
    // With exceptions off, bad text gives a discarded value, which fails each type test below just
    // as the null for empty text does. Both therefore end in the one message at the bottom.
    Json arg = written.empty() ? Json() : Json::parse(written.begin(), written.end(), nullptr, false);
    bool ok = false;
    OpArg result;
    switch (op.argument) {
    case ArgKind::None:
        ok = written.empty();
        break;
    case ArgKind::Int:
        // The same order of tests as for Int fields: a large unsigned value is ruled out before it
        // is read as signed.
        ok = arg.is_number_integer() && !(arg.is_number_unsigned() && arg.get<std::uint64_t>() > INT32_MAX) &&
             arg.get<std::int64_t>() >= INT32_MIN && arg.get<std::int64_t>() <= INT32_MAX;
        if (ok) {
            result = arg.get<int>();
        }
        break;
    case ArgKind::Float:
        ok = arg.is_number() && std::fabs(arg.get<double>()) <= FLT_MAX;
        if (ok) {
            result = static_cast<float>(arg.get<double>());
        }
        break;
    case ArgKind::Bool:
        ok = arg.is_boolean();
        if (ok) {
            result = arg.get<bool>();
        }
        break;
    case ArgKind::String:
        ok = arg.is_string();
        if (ok) {
            result = arg.get<std::string>();
        }
        break;
    }
    if (!ok) {
        // The argument kind is used as the index, so these entries must stay in the order of the
        // ArgKind values.
        static const char* const kinds[] = {"no argument", "an integer argument", "a number argument",
                                            "a true or false argument", "a quoted text argument"};
        Fail(WhereText(w), type.name + "." + op.name + " takes " + kinds[static_cast<int>(op.argument)] +
                               ", found " + Quote(text));
    }
    return result;
}

} // namespace engine::content_detail
