// Words for JSON values in the messages of the level tools' file readers, and
// the bounded parse they all start with.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vulmek::tools {

// What a value is, as a fault message says it: "an integer", "a number", "a string", ...
std::string jsonTypeName(const nlohmann::json& value);

// How deep the tools' files may nest: they nest four deep.
constexpr int kMaxJsonDepth = 32;

struct JsonFault {
    std::string field;    // where it nests too deep ("" when the fault is not in one field)
    std::string message;  // "JSON syntax error: ...", "JSON nests deeper than 32 levels at line 3, ..."
};

// Parses a file we did not write. Nothing the parser throws escapes: a syntax error,
// a number beyond the range of a double (555E5555555555555) and a text nested
// deeper than kMaxJsonDepth are each a fault with the line and column.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text, JsonFault& fault);

}  // namespace vulmek::tools
