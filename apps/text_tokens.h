#pragma once
// The words of a line and the numbers among them, for the program's two text formats: playtests,
// which people write, and replays, which the recorder writes and reads back to the bit. One reader
// for both, told the few ways they differ (WordSyntax), so that a fix to how a word is read, or to
// how a refused one is shown, reaches both.
//
// Whatever a refusal quotes of the line is escaped (engine::PrintableText): a crafted line never
// reaches a terminal with its control bytes.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace busgame {

struct WordSyntax {
    std::string_view separators; // the characters between words
    // `#` where a word would begin starts a comment, to the end of the line.
    bool comments = false;
    // Inside quotes, \n, \t, \r and \xHH stand for those bytes (as QuoteWord writes them); without
    // them a backslash takes the next character as it is (\" and \\ read the same either way).
    bool namedEscapes = false;
    // Only what QuoteWord writes: no quote or backslash in a bare word, a separator after a quoted
    // word, no escape but the named ones.
    bool strict = false;
    std::string_view quoted; // how messages name a quoted word: "a quoted text"
};

// Playtests: words apart by spaces or tabs (a CR before the line's end counts as one), comments,
// and quoted texts with \" and \\ inside.
inline constexpr WordSyntax kPlaytestWords{" \t\r", true, false, false, "a quoted text"};
// Replays: words apart by single spaces, no comments, and only the quoting QuoteWord writes.
inline constexpr WordSyntax kReplayWords{" ", false, true, true, "a quoted word"};

// The words of `line` (which holds no line break), quotes taken off; false with the reason in
// `problem` (and `words` holding what was read before it) for a line the syntax does not allow.
bool SplitWords(std::string_view line, const WordSyntax& syntax, std::vector<std::string>& words,
                std::string& problem);

// `word` as kReplayWords reads it back: bare, or quoted when it is empty or holds a space, a quote,
// a backslash or anything engine::PrintableText escapes (which is how it is escaped inside).
std::string QuoteWord(std::string_view word);

// `word` in quotes as a message shows it: "Canvas/Play", its control bytes escaped
// (engine::PrintableText).
std::string QuotedForMessage(std::string_view word);

// The whole of `text` as a number of type T (decimal, no leading '+' or spaces; a floating-point
// number finite: "nan", "inf" and a value beyond T's range are none).
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    static_assert(std::is_arithmetic_v<T>, "a number");
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The numbers a value may take, both ends included.
struct NumberRange {
    double lowest = 0.0;
    double highest = 0.0;

    bool Holds(double value) const { return value >= lowest && value <= highest; }
    // "from 0 to 3600", as the messages say it.
    std::string Text() const;
};

} // namespace busgame
