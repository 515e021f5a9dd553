#include "apps/text_tokens.h"

#include "engine/base/printable_text.h"

#include <spdlog/fmt/fmt.h>

namespace busgame {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The byte a named escape stands for (\n, \t, \r), or -1.
int NamedEscape(char e) {
    switch (e) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    default:
        return -1;
    }
}

// Reads the quoted word that starts at line[i] (the opening quote) into `word`, leaving `i` after
// its closing quote; false with the reason.
bool ReadQuoted(std::string_view line, const WordSyntax& syntax, std::size_t& i, std::string& word,
                std::string& problem) {
    ++i;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            word += c;
            continue;
        }
        if (i >= line.size()) {
            break;
        }
        const char e = line[i++];
        const int named = syntax.namedEscapes ? NamedEscape(e) : -1;
        const bool hex = syntax.namedEscapes && e == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                         HexDigit(line[i + 1]) >= 0;
        if (named >= 0) {
            word += static_cast<char>(named);
        } else if (hex) {
            word += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
            i += 2;
        } else if (e == '"' || e == '\\' || !syntax.strict) {
            word += e; // and the playtests' rule: a backslash takes the next character as it is
        } else {
            problem = fmt::format("an unknown escape \"\\{}\" in {}",
                                  engine::PrintableText(std::string(1, e)), syntax.quoted);
            return false;
        }
    }
    problem = std::string(syntax.quoted) + " is not closed";
    return false;
}

} // namespace

bool SplitWords(std::string_view line, const WordSyntax& syntax, std::vector<std::string>& words,
                std::string& problem) {
    words.clear();
    const auto separates = [&](char c) { return syntax.separators.find(c) != std::string_view::npos; };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (separates(c)) {
            ++i;
            continue;
        }
        if (syntax.comments && c == '#') {
            break;
        }
        std::string word;
        if (c == '"') {
            if (!ReadQuoted(line, syntax, i, word, problem)) {
                return false;
            }
            if (syntax.strict && i < line.size() && !separates(line[i])) {
                problem = std::string(syntax.quoted) + " runs into the next";
                return false;
            }
        } else {
            const std::size_t start = i;
            while (i < line.size() && !separates(line[i])) {
                if (syntax.strict && (line[i] == '"' || line[i] == '\\')) {
                    problem = "a quote or backslash inside a bare word";
                    return false;
                }
                ++i;
            }
            word.assign(line.substr(start, i - start));
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::string QuoteWord(std::string_view word) {
    const bool bare =
        !word.empty() && word.find_first_of(" \"") == std::string_view::npos && !engine::NeedsEscapes(word);
    if (bare) {
        return std::string(word);
    }
    // PrintableText writes no quote of its own: each quote left in its text is the word's.
    std::string out = "\"";
    for (const char c : engine::PrintableText(word)) {
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    return out + "\"";
}

namespace {

// A whole number as its digits (3600, not 3.6e+03); any other as its shortest form.
std::string NumberText(double value) {
    constexpr double kWholeDigits = 1e15; // doubles are whole to the unit below this
    if (std::fabs(value) < kWholeDigits && value == std::floor(value)) {
        return fmt::format("{:.0f}", value);
    }
    return fmt::format("{}", value);
}

} // namespace

std::string QuotedForMessage(std::string_view word) {
    return "\"" + engine::PrintableText(word) + "\"";
}

std::string NumberRange::Text() const {
    return "from " + NumberText(lowest) + " to " + NumberText(highest);
}

} // namespace busgame
