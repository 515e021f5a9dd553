/*
 * Parses JSON text and words the messages about it. ParseJson takes the place of a fault from the
 * library's exception when that carries one, and otherwise runs a second pass with ErrorFinder to
 * find it. The library's wording is then stripped of its own position and made printable. Quote
 * and Describe show found values in a bounded, readable form, and the loaders build their messages
 * from them.
 */
#include "engine/content/internal/json_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::content_detail {

namespace {
// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error while parsing value - ..."; we give our own line and column, so keep the rest.
std::string_view WhatWithoutPosition(std::string_view what) {
    std::size_t column = what.find("column ");
    if (column != std::string_view::npos) {
        std::size_t colon = what.find(": ", column);
        if (colon != std::string_view::npos) {
            return what.substr(colon + 2);
        }
    }
    // With no position in the text, only the bracketed name is cut off, so
    // "[json.exception.out_of_range.406] number overflow" becomes "number overflow".
    std::size_t bracket = what.find("] ");
    return bracket == std::string_view::npos ? what : what.substr(bracket + 2);
}
// nlohmann quotes the bytes it stopped at, which may be ill-formed UTF-8; messages stay valid
// text, so such bytes are shown as <FF>.
std::string ShowBytes(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the sequence: 0xC3 starts two bytes.
        // 0x80 and 0xFF cannot start one, give 0 and are shown in hex.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        // The length is compared with what is left before the following bytes are read, as the
        // text may stop in the middle of a sequence.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid) {
            shown.append(text.substr(i, length));
            i += length;
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            shown += '<';
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
            shown += '>';
            // Only the one bad byte is skipped, so a valid character right after it is still shown
            // as text.
            ++i;
        }
    }
    return shown;
}
// Reads the text again with a reader that keeps nothing, for the offset of the first token it
// refuses: the start of that token.
class ErrorFinder final : public nlohmann::json_sax<Json> {
public:
    // These handlers return true to keep the parse going; parse_error alone stops it.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        found = true;
        // The position counts the characters read, the refused token included: position 10 with a
        // token of 5 gives offset 5. The comparison keeps the unsigned subtraction from wrapping.
        offset = position >= lastToken.size() ? position - lastToken.size() : 0;
        return false;
    }

    bool found = false;
    std::size_t offset = 0;
};

bool ErrorOffset(std::string_view text, std::size_t& offset) {
    ErrorFinder finder;
    Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json, true,
                    /*ignore_comments=*/true);
    // The offset is 0 when nothing was refused, so callers must look at the result first.
    offset = finder.offset;
    return finder.found;
}

} // namespace

void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
    line = 1;
    column = 1;
    std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

bool ParseJson(std::string_view text, std::string_view label, Json& out, std::string& error) {
    try {
        // If parsing throws, the assignment does not happen and `out` keeps its earlier value.
        out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                          /*ignore_comments=*/true);
        return true;
    } catch (const Json::parse_error& e) {
        // `byte` counts the characters read, the offending one included.
        std::size_t line = 0;
        std::size_t column = 0;
        // `byte` is unsigned, so 0 is handled apart; subtracting 1 from it would wrap to a huge
        // offset.
        LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1, line, column);
        error = std::string(label) + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": invalid JSON (" + ShowBytes(WhatWithoutPosition(e.what())) + ")";
    } catch (const Json::exception& e) {
        // A number too large for a double is refused without a position (nlohmann's out_of_range
        // carries none); a second pass finds where the reading stopped.
        std::size_t offset = 0;
        if (ErrorOffset(text, offset)) {
            std::size_t line = 0;
            std::size_t column = 0;
            LineAndColumn(text, offset, line, column);
            error = std::string(label) + ": line " + std::to_string(line) + ", column " +
                    std::to_string(column) + ": invalid JSON (" + ShowBytes(WhatWithoutPosition(e.what())) +
                    ")";
        } else {
            error = std::string(label) + ": invalid JSON (" + ShowBytes(WhatWithoutPosition(e.what())) + ")";
        }
    }
    return false;
}

std::string Quote(std::string_view text, std::size_t maxBytes) {
    bool cut = text.size() > maxBytes;
    if (cut) {
        // text[end] is the first byte to be dropped. While it is a continuation byte the cut moves
        // back, until the whole character falls outside.
        std::size_t end = maxBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end; // never split a UTF-8 sequence
        }
        text = text.substr(0, end);
    }
    // The replace handler puts U+FFFD in place of ill-formed UTF-8; the default one would throw
    // while a message is being built.
    std::string quoted = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    if (cut) {
        // The dots go in before the closing quote, which is the last character.
        quoted.insert(quoted.size() - 1, "...");
    }
    return quoted;
}

std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.dump();
    case Json::value_t::string:
        return Quote(value.get_ref<const std::string&>());
    case Json::value_t::array:
        if (value.empty()) {
            return "an empty array";
        }
        return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
    case Json::value_t::object:
        return value.empty() ? "an empty object" : "an object";
    default:
        return "a value of another kind";
    }
}

} // namespace engine::content_detail
