/*
 * Makes outside text fit to show by walking it one character at a time. PrintableLength judges the
 * bytes at a position, and both public functions act on its answer, so they agree on what needs an
 * escape.
 */
#include "engine/base/printable_text.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character that starts at `at`, or 0
// when the bytes there are a control, a C1 control or not well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t PrintableLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) {
        // A backslash is printable, but 0 sends it to AppendEscape to be doubled.
        return lead == '\\' ? 0 : 1;
    }
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    std::uint32_t code = 0;
    // Leads 0xc0 and 0xc1 are left out because they could only spell code points below 0x80, which
    // one byte already covers.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        lowest = 0x80;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        lowest = 0x800;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        lowest = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0u) != 0x80u) {
            return 0;
        }
        // Each following byte adds six bits: 0xc3 0xa9 starts as 3 and becomes 0xe9.
        code = (code << 6) | (byte(at + i) & 0x3fu);
    }
    const bool c1 = code >= 0x80 && code <= 0x9f;
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // `lowest` catches overlong forms: 0xe0 0x80 0x80 decodes to 0, below 0x800.
    if (code < lowest || code > 0x10ffff || surrogate || c1) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = PrintableLength(text, i);
        // Only one byte is escaped before the scan resumes, so 0xc2 0x85 (U+0085) comes out as
        // \xc2\x85, and valid text after a broken lead byte is kept.
        if (length == 0) {
            AppendEscape(out, static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

bool NeedsEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = PrintableLength(text, i);
        if (length == 0) {
            return true;
        }
        i += length;
    }
    return false;
}

} // namespace engine
