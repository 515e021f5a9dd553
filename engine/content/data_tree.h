#pragma once
// Data files in formats the game defines itself (a level, a district): JSON read into a tree of
// plain values, so that the game's own readers check them field by field without a JSON library of
// their own. Such files may come from outside (a player's own level), so what a text may make is
// bounded: how deep it nests and how many values it holds (a file's size is its reader's bound).
//
//   engine::DataValue level;
//   if (!engine::ParseDataText(text, "data/levels/01-first.json", level, error)) { ... }
//   if (const engine::DataValue* limit = level.Find("limit"); limit && limit->IsNumber()) { ... }
//
// Comments (// and /* */) are allowed, as in the scene files. A key given twice in one object is
// refused: the file would mean one of them in silence.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class DataValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    DataValue() = default; // null
    static DataValue MakeBool(bool value);
    static DataValue MakeNumber(double value);
    static DataValue MakeString(std::string value);
    static DataValue MakeArray(std::vector<DataValue> items);
    static DataValue MakeObject(std::vector<Member> members);

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    // A number with no fraction within the 32-bit range (3, not 3.5; 3.0 counts).
    bool IsInteger() const;

    // Each only of its own kind (asserted): test the kind first.
    bool AsBool() const;
    double AsNumber() const; // always finite: the reader refuses numbers beyond a double
    int AsInteger() const;   // IsInteger() first
    const std::string& AsString() const;
    const std::vector<DataValue>& Items() const; // an array's
    const std::vector<Member>& Members() const;  // an object's, in the file's order

    // An object's member by key; nullptr when absent (or when this is not an object).
    const DataValue* Find(std::string_view key) const;

    // The value as a message shows what it found: numbers, true/false/null and short strings as
    // written, long strings cut, arrays and objects by their shape ("an array of 2 values").
    std::string Describe() const;

private:
    using Items_ = std::vector<DataValue>;
    using Members_ = std::vector<Member>;
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<const Items_>,
                 std::shared_ptr<const Members_>>
        m_value;
};

struct DataValue::Member {
    std::string key;
    DataValue value;
};

// What a text may make. The defaults are far beyond any level or district the game ships and far
// below what would trouble the machine.
struct DataLimits {
    std::size_t maxDepth = 32;       // arrays and objects inside one another
    std::size_t maxValues = 200'000; // every value, keys' values and array items alike
};

// Parses `text`, the content of the file `label` names in messages. On failure returns false with
// `out` untouched and `error` the one message: "<label>: line L, column C: invalid JSON (...)", or
// "<label>: ..." for a limit passed or a key given twice.
bool ParseDataText(std::string_view text, std::string_view label, DataValue& out, std::string& error,
                   const DataLimits& limits = {});

} // namespace engine
