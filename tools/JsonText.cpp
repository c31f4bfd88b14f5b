/*
 * Turns JSON text into a value or into a JsonFault that says what is wrong. The nesting depth is
 * checked before the parser runs, and the parser's exceptions are caught and reworded. Type names
 * for messages about single values come from a plain switch.
 */
#include "JsonText.h"

#include <algorithm>

#include "engine/JsonNesting.h"

namespace vulmek::tools {

std::string jsonTypeName(const nlohmann::json& v) {
    using json = nlohmann::json;
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

namespace {

using json = nlohmann::json;

std::string lineColumn(std::string_view text, std::size_t byte) {
    const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastNewline = before.rfind('\n');
    const std::size_t column = at - (lastNewline == std::string_view::npos ? 0 : lastNewline + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<json> parseBoundedJson(std::string_view text, JsonFault& fault) {
    if (const auto deep = eng::jsonNestsTooDeep(text, kMaxJsonDepth)) {
        fault = {deep->field, "JSON " + deep->message(kMaxJsonDepth, false)};
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        fault = {"", std::string("JSON syntax error: ") + e.what()};
    } catch (const json::exception& e) {
        // An out-of-range number is thrown without a line and column, so a second parse with an
        // event handler finds the place.
        eng::JsonFaultPlace place;
        json::sax_parse(text.begin(), text.end(), &place);
        const std::string what = e.what();
        const std::size_t bracket = what.find("] ");
        // The event parser stops after the number: its place is where the number starts.
        std::size_t start = std::min(place.position == 0 ? 0 : place.position - 1, text.size());
        // Walks back to the number's first character: in [1E999] with position 6, start goes from
        // 5 to 1, which is column 2.
        while (start > 0 &&
               std::string_view("0123456789+-.eE").find(text[start - 1]) != std::string_view::npos)
            --start;
        // Drops the library's bracketed exception id from the message.
        fault = {"", "JSON value out of range at " + lineColumn(text, start + 1) + ": " +
                         (bracket == std::string::npos ? what : what.substr(bracket + 2))};
    }
    return std::nullopt;
}

}  // namespace vulmek::tools
