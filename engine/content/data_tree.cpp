/*
 * Turns JSON text into an immutable tree of DataValue nodes and gives checked access to them.
 * ParseDataText feeds the text to a SAX parser, whose events a TreeBuilder collects on a stack of
 * open containers; each container becomes a DataValue when it closes and is then added to its
 * parent, so the tree grows from the leaves up. A handler that returns false ends the parse at
 * once, leaving the reason in the builder for ParseDataText to word. The caller's output is
 * assigned only after the whole text has been accepted.
 */
#include "engine/content/data_tree.h"

#include "engine/base/assert.h"
#include "engine/content/internal/json_text.h"

#include <cmath>
#include <limits>

namespace engine {

using content_detail::Json;

// The argument's type picks the variant alternative, and GetKind casts that alternative's index to
// Kind, so the variant's alternatives and the enumerators of Kind must stay in the same order.
DataValue DataValue::MakeBool(bool value) {
    DataValue v;
    v.m_value = value;
    return v;
}

DataValue DataValue::MakeNumber(double value) {
    DataValue v;
    v.m_value = value;
    return v;
}

DataValue DataValue::MakeString(std::string value) {
    DataValue v;
    v.m_value = std::move(value);
    return v;
}

// The items go behind a shared pointer to const, so copying a DataValue shares its children
// instead of cloning the subtree, and no holder can change them for another.
DataValue DataValue::MakeArray(std::vector<DataValue> items) {
    DataValue v;
    v.m_value = std::make_shared<const Items_>(std::move(items));
    return v;
}

DataValue DataValue::MakeObject(std::vector<Member> members) {
    DataValue v;
    v.m_value = std::make_shared<const Members_>(std::move(members));
    return v;
}

bool DataValue::IsInteger() const {
    if (!IsNumber()) {
        return false;
    }
    const double number = std::get<double>(m_value);
    // The range test keeps the cast in AsInteger defined and also turns away infinities, which
    // equal their own truncation. 2147483647 passes and 2147483648 does not; NaN already fails the
    // first comparison.
    return std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
           number <= std::numeric_limits<int>::max();
}

bool DataValue::AsBool() const {
    ENGINE_ASSERT(IsBool(), "DataValue::AsBool on another kind: test IsBool() first");
    return std::get<bool>(m_value);
}

double DataValue::AsNumber() const {
    ENGINE_ASSERT(IsNumber(), "DataValue::AsNumber on another kind: test IsNumber() first");
    return std::get<double>(m_value);
}

int DataValue::AsInteger() const {
    ENGINE_ASSERT(IsInteger(),
                  "DataValue::AsInteger on a value that is not an integer: test IsInteger() first");
    return static_cast<int>(std::get<double>(m_value));
}

const std::string& DataValue::AsString() const {
    ENGINE_ASSERT(IsString(), "DataValue::AsString on another kind: test IsString() first");
    return std::get<std::string>(m_value);
}

const std::vector<DataValue>& DataValue::Items() const {
    ENGINE_ASSERT(IsArray(), "DataValue::Items on another kind: test IsArray() first");
    return *std::get<std::shared_ptr<const Items_>>(m_value);
}

const std::vector<DataValue::Member>& DataValue::Members() const {
    ENGINE_ASSERT(IsObject(), "DataValue::Members on another kind: test IsObject() first");
    return *std::get<std::shared_ptr<const Members_>>(m_value);
}

// Unlike Members, this accepts any kind, so lookups can be chained on a value not yet tested. The
// pointer leads into the shared member list and stays valid only while some DataValue still holds
// that object.
const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) {
        return nullptr;
    }
    for (const Member& member : Members()) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

std::string DataValue::Describe() const {
    switch (GetKind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return AsBool() ? "true" : "false";
    case Kind::Number:
        // As a person wrote it: 7, not 7.0.
        return IsInteger() ? std::to_string(AsInteger()) : Json(AsNumber()).dump();
    case Kind::String:
        return content_detail::Quote(AsString());
    case Kind::Array:
        // Tested apart so that a message never says "an array of 0 values".
        if (Items().empty()) {
            return "an empty array";
        }
        return "an array of " + std::to_string(Items().size()) + (Items().size() == 1 ? " value" : " values");
    case Kind::Object:
        return Members().empty() ? "an empty object" : "an object";
    }
    return "a value";
}

namespace {

// Builds the tree as the parser reads, so that a text past a limit stops at that point instead of
// being held whole first.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(const DataLimits& limits) : m_limits(limits) {}

    bool null() override { return Add(DataValue()); }
    bool boolean(bool value) override { return Add(DataValue::MakeBool(value)); }
    bool number_integer(number_integer_t value) override {
        // Integers are kept as doubles like every other number, so those beyond 2^53 may be
        // rounded: 9007199254740993 becomes 9007199254740992.
        return Add(DataValue::MakeNumber(static_cast<double>(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Add(DataValue::MakeNumber(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return Add(DataValue::MakeNumber(value));
    }
    bool string(string_t& value) override { return Add(DataValue::MakeString(std::move(value))); }
    bool binary(binary_t&) override { return Add(DataValue()); } // JSON text has none
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& key) override {
        Open_& open = m_open.back();
        // An earlier key's value is complete before the next key arrives, so the members already
        // hold every earlier key of this object.
        for (const DataValue::Member& member : open.members) {
            if (member.key == key) {
                // The innermost object is left out of the path because the message names the key
                // itself. For {"stop": {"leg": 1, "leg": 2}} the result reads "stop": the key
                // "leg" is given twice; at the root there is no path and no colon.
                const std::string where = PathHere(false);
                m_problem = (where.empty() ? std::string() : where + ": ") + "the key " +
                            content_detail::Quote(key) + " is given twice";
                return false;
            }
        }
        // Held until Add pairs it with its value. While that value is a container still being
        // read, the key stays here, where PathHere finds it.
        open.key = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    // Only malformed text arrives here; a refusal by another handler sets m_problem instead. The
    // flag lets ParseDataText tell the two apart.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        m_syntax = true;
        return false;
    }

    bool syntaxError() const { return m_syntax; }
    const std::string& problem() const { return m_problem; }
    DataValue& result() { return m_result; }

private:
    // A container whose end has not been read. An object fills members and key, an array fills
    // items.
    struct Open_ {
        bool object = false;
        std::vector<DataValue> items;
        std::vector<DataValue::Member> members;
        std::string key;
    };

    bool Count() {
        // Counts before comparing, so exactly maxValues values are accepted and the next one is
        // refused. A container counts once, when it closes: [1, 2] makes three values.
        if (++m_values > m_limits.maxValues) {
            m_problem = "more than " + std::to_string(m_limits.maxValues) + " values";
            return false;
        }
        return true;
    }

    bool Add(DataValue value) {
        if (!Count()) {
            return false;
        }
        // With nothing open, the value is the root of the text, be it a lone scalar or the
        // outermost container just closed.
        if (m_open.empty()) {
            m_result = std::move(value);
            return true;
        }
        Open_& open = m_open.back();
        if (open.object) {
            open.members.push_back({std::move(open.key), std::move(value)});
        } else {
            open.items.push_back(std::move(value));
        }
        return true;
    }

    bool Open(bool object) {
        // Checked before the push, so maxDepth containers may be open at once. With a limit of 2,
        // [[[ stops at the third bracket with "[0][0]: nested deeper than 2 levels".
        if (m_open.size() >= m_limits.maxDepth) {
            const std::string where = PathHere(true);
            m_problem = (where.empty() ? std::string("the file") : where) + ": nested deeper than " +
                        std::to_string(m_limits.maxDepth) + " levels";
            return false;
        }
        m_open.push_back({});
        m_open.back().object = object;
        return true;
    }

    bool Close() {
        // The container must leave the stack before Add runs, since Add puts the value into
        // whatever is then innermost: the parent, or the result when the stack is empty.
        Open_ open = std::move(m_open.back());
        m_open.pop_back();
        return Add(open.object ? DataValue::MakeObject(std::move(open.members))
                               : DataValue::MakeArray(std::move(open.items)));
    }

    // Where the reader is, as the game's readers name fields: "stop"."leg", "way"[3]. Each open
    // container but the innermost leads to the next by its key or index; `innermost` adds where the
    // innermost one's next value goes.
    std::string PathHere(bool innermost) const {
        std::string path;
        // The empty case is tested first because the size is unsigned and 0 - 1 would wrap round
        // to a huge count.
        const std::size_t last = innermost ? m_open.size() : (m_open.empty() ? 0 : m_open.size() - 1);
        for (std::size_t i = 0; i < last; ++i) {
            const Open_& open = m_open[i];
            if (open.object) {
                path += (path.empty() ? "" : ".") + content_detail::Quote(open.key);
            } else {
                // The number of finished items is the zero-based index of the one being read: in
                // {"way": [1, 2, the next value is at "way"[2].
                path += "[" + std::to_string(open.items.size()) + "]";
            }
        }
        return path;
    }

    // Held by reference, so the limits must outlive the builder; ParseDataText's parameter does,
    // even when it is the default argument.
    const DataLimits& m_limits;
    std::vector<Open_> m_open;
    DataValue m_result;
    std::size_t m_values = 0;
    bool m_syntax = false;
    std::string m_problem;
};

} // namespace

bool ParseDataText(std::string_view text, std::string_view label, DataValue& out, std::string& error,
                   const DataLimits& limits) {
    TreeBuilder builder(limits);
    const bool read =
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/true);
    if (read) {
        out = std::move(builder.result());
        return true;
    }
    // The builder keeps no position for a syntax error, so the text is parsed a second time, on
    // this failure path only, to get the line and column. Should that second parse accept the
    // text, the plain message below still reports a failure.
    if (builder.syntaxError()) {
        // The scene files' reader says where and what, in the same words for every file.
        Json unused;
        if (!content_detail::ParseJson(text, label, unused, error)) {
            return false;
        }
        error = std::string(label) + ": invalid JSON";
        return false;
    }
    // Here a handler stopped the parse, over a limit or a repeated key, and its message already
    // says where, if a place applies.
    error = std::string(label) + ": " + builder.problem();
    return false;
}

} // namespace engine
