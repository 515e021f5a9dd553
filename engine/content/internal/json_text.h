#pragma once
// JSON reading shared by the loaders of scene files, build lists and the content catalogue:
// parsing with the line and column of a syntax error, and short descriptions of found values for
// messages ("7", "\"Cube\"", "an array of 2 values").

#include "engine/base/text_file.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::content_detail {

using Json = nlohmann::json;

// Parses `text`, allowing // and /* */ comments (the files are written by hand). On a syntax
// error returns false with `error` = "<label>: line L, column C: invalid JSON (<what>)".
bool ParseJson(std::string_view text, std::string_view label, Json& out, std::string& error);

// Reading a whole file is engine::ReadTextFile (engine/base/text_file.h).
using engine::ReadTextFile;

// A found value as a message shows it: numbers, true/false/null and short strings as written,
// long strings cut, arrays and objects by their shape only (never dumped whole).
std::string Describe(const Json& value);

// `text` in double quotes with JSON escapes, cut after `maxBytes` (found values are cut to a
// readable length; object paths in messages are given whole).
inline constexpr std::size_t kQuoteCut = 120;
std::string Quote(std::string_view text, std::size_t maxBytes = kQuoteCut);

// Line and column (both from 1) of the byte at `offset` of `text`.
void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column);

} // namespace engine::content_detail
