// What a message shows of outside text: every byte a terminal could obey escaped, printable text
// (UTF-8 included) as it is.

#include "engine/base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row goes through both functions, so the answer of NeedsEscapes is held to what
// PrintableText really changes.
TEST(PrintableText, EscapesWhatATerminalWouldObeyAndNothingElse) {
    struct Case {
        const char* why;
        std::string text;
        std::string shown;
    };
    // Two rows split a literal after \x9b because a hex escape in C++ takes in each hex digit that
    // follows, so the 2 of "2J" would join it. The NUL row passes a length of 4, since a string
    // built from a bare literal would end at the NUL.
    const Case cases[] = {
        {"plain text", "Canvas/Main Camera#Play 5$", "Canvas/Main Camera#Play 5$"},
        {"UTF-8 letters and signs", "Zürich – 5 €", "Zürich – 5 €"},
        {"a four-byte character", "\xf0\x9f\x9a\x8c", "\xf0\x9f\x9a\x8c"},
        {"the named controls", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"a retitle and a clear", "\x1b]0;pwned\x07\x1b[2J", "\\x1b]0;pwned\\x07\\x1b[2J"},
        {"a backslash, so escapes are never text", "C:\\x1b", "C:\\\\x1b"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1's CSI as UTF-8 spells it",
         "\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"a lone CSI byte",
         "\x9b"
         "2J",
         "\\x9b2J"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"cut short at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(engine::PrintableText(c.text), c.shown);
        // Escaping lengthens the text, so the two strings differ exactly when something needed an
        // escape.
        EXPECT_EQ(engine::NeedsEscapes(c.text), c.text != c.shown);
    }
}

} // namespace
